#pragma once
// What the per-OS parts of the archive move share.

#include <QString>

namespace zv {

// The folder a path is in, as the disk spells it.
QString FolderOf(const QString& path);
// A new temporary name in folder for a copy on its way in: it names this process, so that
// RemoveAbandonedCopies knows it once the process has ended.
QString TempCopyPath(const QString& folder);

}  // namespace zv
