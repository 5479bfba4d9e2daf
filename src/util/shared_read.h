#pragma once
// Reading a file that other filers may rename or delete meanwhile.

#include <QFile>
#include <QString>

namespace zv {

// Opens path for reading into file without standing in the way of another process that
// renames or deletes it (on Windows a plain open forbids both while the file is open, through
// any of its names). False when it cannot be opened.
bool OpenSharedForReading(QFile& file, const QString& path);

}  // namespace zv
