// The archive move on Linux: hard links, unnamed temporary files (O_TMPFILE) where the file
// system has them, and process identities read from /proc.
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "filing/file_transfer.h"
#include "util/errors.h"
#include "util/file_utils.h"

namespace zv {
namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(DiskPath(path));
}

QString FolderOf(const QString& path) {
    return QFileInfo(DiskPath(path)).path();
}

// The runtime's error for a failed call on the way from source: a source that went away is
// "file not found", as FileCopy says; a missing folder stays "path not found".
[[noreturn]] void Fail(int code, const QString& source) {
    struct stat st {};
    if (code == ENOENT && ::stat(Native(source).constData(), &st) != 0) {
        throw MakeError(err::FileNotFound);
    }
    throw FileSystemError(code);
}

// Failures of link() that a copy avoids: another file system, or one without links.
bool LinkRefused(int code) {
    return code == EXDEV || code == EPERM || code == EACCES || code == EMLINK ||
           code == EOPNOTSUPP || code == ENOSYS;
}

// The permissions a new file gets here.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// When a process started, in clock ticks since boot; 0 when there is no such process. With
// the process number it names a process for good: numbers are used again, start times not.
unsigned long long StartTime(long pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks; the fields after it are plain.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields[19].toULongLong() : 0;
}

const QString kTempPrefix = QStringLiteral(".zorvane-filer-");

QString TempPath(const QString& folder) {
    static std::atomic<int> counter{0};
    const long pid = ::getpid();
    return folder + QLatin1Char('/') + kTempPrefix +
           QStringLiteral("%1-%2-%3.part").arg(pid).arg(StartTime(pid)).arg(counter++);
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// The kernel cannot move the bytes this way here.
bool Unsupported(int code) {
    return code == EXDEV || code == ENOSYS || code == EINVAL || code == EOPNOTSUPP;
}

// Copies in to out in chunks, the kernel moving the bytes where it can, and starts writing
// each chunk to disk while the next one is read, so that the flush at the end waits little.
void CopyData(int in, int out, const QString& source) {
    constexpr size_t kChunk = 8 << 20;
    enum { Range, Send, Buffered } way = Range;
    std::vector<char> buffer;
    off_t done = 0;
    for (;;) {
        ssize_t n = 0;
        if (way == Range) {
            n = ::copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
        } else if (way == Send) {
            n = ::sendfile(out, in, nullptr, kChunk);
        } else {
            buffer.resize(kChunk);
            n = ::read(in, buffer.data(), buffer.size());
            for (ssize_t w = 0, at = 0; n > 0 && at < n; at += w) {
                w = ::write(out, buffer.data() + at, size_t(n - at));
                if (w < 0) {
                    Fail(errno, source);
                }
            }
        }
        if (n < 0 && done == 0 && way != Buffered && Unsupported(errno)) {
            way = way == Range ? Send : Buffered;
            continue;
        }
        if (n < 0) {
            Fail(errno, source);
        }
        if (n == 0) {
            return;
        }
        ::sync_file_range(out, done, n, SYNC_FILE_RANGE_WRITE);
        done += n;
    }
}

void SyncFolder(const QString& folder) {
    const Fd dir(::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
}

// A whole copy of source in folder, on disk, not yet under the name it is for: an unnamed
// file where the file system has them (a kill leaves nothing), else a temporary name.
class WrittenCopy {
  public:
    WrittenCopy(const QString& source, const QString& folder, bool named) {
        const Fd in(::open(Native(source).constData(), O_RDONLY | O_CLOEXEC));
        if (in.get() < 0) {
            Fail(errno, source);
        }
        int out = -1;
#ifdef O_TMPFILE
        if (!named) {
            out = ::open(Native(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (out < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                Fail(errno, source);
            }
        }
#endif
        if (out < 0) {
            temp_ = TempPath(folder);
            out = ::open(Native(temp_).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (out < 0) {
                Fail(errno, source);
            }
        }
        fd_ = out;
        try {
            CopyData(in.get(), fd_, source);
            if (::fsync(fd_) != 0) {
                Fail(errno, source);
            }
        } catch (...) {
            Discard();
            throw;
        }
    }
    ~WrittenCopy() {
        Discard();
    }
    WrittenCopy(const WrittenCopy&) = delete;
    WrittenCopy& operator=(const WrittenCopy&) = delete;

    // Gives the copy the name target, which must not exist.
    void LinkAs(const QString& target, const QString& source) {
        const QByteArray from =
            temp_.isEmpty() ? QStringLiteral("/proc/self/fd/%1").arg(fd_).toUtf8() : Native(temp_);
        if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, Native(target).constData(),
                     AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) {
                throw MakeError(err::FileAlreadyExists);
            }
            Fail(errno, source);
        }
    }
    // Gives the copy the name target, replacing a file there. Needs a named copy.
    void RenameTo(const QString& target, const QString& source) {
        if (::rename(Native(temp_).constData(), Native(target).constData()) != 0) {
            Fail(errno, source);
        }
        temp_.clear();
    }

  private:
    void Discard() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (!temp_.isEmpty()) {
            ::unlink(Native(temp_).constData());
            temp_.clear();
        }
    }

    int fd_ = -1;
    QString temp_;
};

mode_t SourceMode(const QString& source) {
    struct stat st {};
    if (::stat(Native(source).constData(), &st) != 0) {
        Fail(errno, source);
    }
    return st.st_mode & 07777;
}

// A hard link of source at target; false when the file system refuses links here.
bool Link(const QString& source, const QString& target) {
    if (::linkat(AT_FDCWD, Native(source).constData(), AT_FDCWD, Native(target).constData(),
                 AT_SYMLINK_FOLLOW) == 0) {
        // The archived file is the folder's, not the source's private file.
        ::chmod(Native(target).constData(), NewFileMode());
        return true;
    }
    if (errno == EEXIST) {
        throw MakeError(err::FileAlreadyExists);
    }
    if (!LinkRefused(errno)) {
        Fail(errno, source);
    }
    return false;
}

}  // namespace

Placement PlaceFile(const QString& source, const QString& target) {
    const QString folder = FolderOf(target);
    const Placement placement{true, SourceMode(source)};
    if (Link(source, target)) {
        SyncFolder(folder);
        return placement;
    }
    WrittenCopy copy(source, folder, false);
    copy.LinkAs(target, source);
    SyncFolder(folder);
    return {};
}

Placement PlaceFileOver(const QString& source, const QString& target) {
    const QString folder = FolderOf(target);
    const Placement placement{true, SourceMode(source)};
    const QString temp = TempPath(folder);
    if (Link(source, temp)) {
        if (::rename(Native(temp).constData(), Native(target).constData()) != 0) {
            const int code = errno;
            ::unlink(Native(temp).constData());
            ::chmod(Native(source).constData(), placement.sourceMode);
            Fail(code, source);
        }
        SyncFolder(folder);
        return placement;
    }
    WrittenCopy copy(source, folder, true);
    copy.RenameTo(target, source);
    SyncFolder(folder);
    return {};
}

void UndoPlace(const QString& source, const QString& target, const Placement& placement) {
    RemoveFile(target);
    if (placement.linked) {
        ::chmod(Native(source).constData(), placement.sourceMode);
    }
}

void RemoveAbandonedCopies(const QString& folder) {
    static const QRegularExpression name(
        QStringLiteral("^\\.zorvane-filer-(\\d+)-(\\d+)-\\d+\\.part$"));
    const QDir dir(DiskPath(folder));
    for (const QString& entry : dir.entryList({kTempPrefix + QLatin1Char('*')},
                                              QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = name.match(entry);
        if (m.hasMatch() && StartTime(m.captured(1).toLong()) != m.captured(2).toULongLong()) {
            ::unlink(Native(dir.filePath(entry)).constData());
        }
    }
}

bool IsSameFile(const QString& a, const QString& b) {
    std::error_code ec;
    return std::filesystem::equivalent(Native(a).toStdString(), Native(b).toStdString(), ec);
}

bool SameContent(const QString& a, const QString& b) {
    if (QFileInfo(DiskPath(a)).size() != QFileInfo(DiskPath(b)).size()) {
        return false;
    }
    QFile fa(DiskPath(a));
    QFile fb(DiskPath(b));
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) {
        return false;
    }
    constexpr qint64 kChunk = 1 << 20;
    while (!fa.atEnd()) {
        if (fa.read(kChunk) != fb.read(kChunk)) {
            return false;
        }
    }
    return fb.atEnd();
}

void RemoveFile(const QString& path) {
    if (::unlink(Native(path).constData()) != 0) {
        throw FileSystemError(errno);
    }
}

}  // namespace zv
