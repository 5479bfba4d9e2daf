#pragma once
// What the POSIX parts of the archive move share.

#include <QByteArray>
#include <QString>

namespace zv {

QByteArray NativePath(const QString& path);
// Throws the runtime's error for a failed call on the way from source: a source that went
// away is "file not found", as FileCopy says; a missing folder stays "path not found".
[[noreturn]] void FailFrom(int code, const QString& source);

}  // namespace zv
