// Process identities from /proc, fsync and flock.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>

#include "filing/filing_os.h"
#include "util/errors.h"
#include "util/file_utils.h"

namespace zv {
namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(DiskPath(path));
}

// When a process started, in clock ticks since boot; 0 when there is no such process.
unsigned long long StartTime(long long pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks; the fields after it are plain.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields[19].toULongLong() : 0;
}

}  // namespace

void SyncFolder(const QString& folder) {
    const int dir = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

ProcessId ThisProcess() {
    static const ProcessId self{QSysInfo::machineHostName(), ::getpid(), StartTime(::getpid())};
    return self;
}

bool ProcessGone(const ProcessId& process) {
    return StartTime(process.pid) != process.start;
}

void WriteDurably(const QString& path, const QByteArray& data) {
    const QByteArray temp = Native(path + QStringLiteral(".new"));
    int fd = ::open(temp.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw FileSystemError(errno);
    }
    // Nothing half written stays under either name.
    const auto fail = [&] {
        const int code = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temp.constData());
        throw FileSystemError(code);
    };
    for (qsizetype at = 0; at < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + at, size_t(data.size() - at));
        if (n < 0) {
            fail();
        }
        at += n;
    }
    if (::fsync(fd) != 0) {
        fail();
    }
    ::close(fd);
    fd = -1;
    if (::rename(temp.constData(), Native(path).constData()) != 0) {
        fail();
    }
    SyncFolder(QFileInfo(DiskPath(path)).path());
}

FileLock::FileLock(const QString& path) {
    const int fd = ::open(Native(path).constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw FileSystemError(errno);
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int code = errno;
            ::close(fd);
            throw FileSystemError(code);
        }
    }
    handle_ = fd;
}

FileLock::~FileLock() {
    ::close(static_cast<int>(handle_));
}

}  // namespace zv
