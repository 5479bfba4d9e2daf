// The archive move's questions about files, as POSIX answers them.
#include "filing/file_transfer_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "filing/file_transfer.h"
#include "util/errors.h"
#include "util/file_utils.h"

namespace zv {

QByteArray NativePath(const QString& path) {
    return QFile::encodeName(DiskPath(path));
}

void FailFrom(int code, const QString& source) {
    struct stat st {};
    if (code == ENOENT && ::stat(NativePath(source).constData(), &st) != 0) {
        throw MakeError(err::FileNotFound);
    }
    throw FileSystemError(code);
}

unsigned SourceMode(const QString& source) {
    struct stat st {};
    if (::stat(NativePath(source).constData(), &st) != 0) {
        FailFrom(errno, source);
    }
    return st.st_mode & 07777;
}

QString FileIdentity(const QString& path) {
    struct stat st {};
    if (::lstat(NativePath(path).constData(), &st) != 0) {
        return {};
    }
    return QStringLiteral("%1:%2:%3:%4.%5:%6.%7")
        .arg(st.st_dev)
        .arg(st.st_ino)
        .arg(st.st_size)
        .arg(st.st_mtim.tv_sec)
        .arg(st.st_mtim.tv_nsec)
        .arg(st.st_ctim.tv_sec)
        .arg(st.st_ctim.tv_nsec);
}

bool SourceInUse(const QString&) {
    return false;
}

void RemoveFile(const QString& path) {
    if (::unlink(NativePath(path).constData()) != 0) {
        throw FileSystemError(errno);
    }
}

}  // namespace zv
