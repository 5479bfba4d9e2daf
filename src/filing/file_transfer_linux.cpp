// The archive move on Linux: hard links, and unnamed temporary files (O_TMPFILE) where the
// file system has them. Disks formatted by Windows (exFAT, FAT, shares through FUSE) have
// neither, and often no renameat2(RENAME_NOREPLACE): a name is then taken by an empty file
// of the filer's own before the finished copy is renamed over it.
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
#include "filing/filing_os.h"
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

const QString kTempPrefix = QStringLiteral(".zorvane-filer-");

// A name of this process's own in folder, with the suffix given.
QString OwnName(const QString& folder, const QString& suffix) {
    static std::atomic<int> counter{0};
    const ProcessId self = ThisProcess();
    return folder + QLatin1Char('/') + kTempPrefix +
           QStringLiteral("%1-%2-%3").arg(self.pid).arg(self.start).arg(counter++) + suffix;
}

QString TempPath(const QString& folder) {
    return OwnName(folder, QStringLiteral(".part"));
}

// renameat2 without its flags: an older kernel, or a file system that does not take them.
bool NoReplaceRefused(int code) {
    return code == EINVAL || code == ENOSYS || code == EOPNOTSUPP;
}

// Gives the file at from the name to unless to exists; false when it does. Tried in turn:
// an atomic rename that does not replace, a link and an unlink, and on disks that have
// neither, the name taken by an empty file (O_EXCL) that the rename then replaces. Until
// that rename a kill leaves the empty file, which the filing's journal settles.
bool RenameNoReplace(const QString& from, const QString& to) {
    const QByteArray f = Native(from);
    const QByteArray t = Native(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    if (!NoReplaceRefused(errno)) {
        throw FileSystemError(errno);
    }
    if (::link(f.constData(), t.constData()) == 0) {
        ::unlink(f.constData());
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    if (!LinkRefused(errno)) {
        throw FileSystemError(errno);
    }
    const int reserved = ::open(t.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (reserved < 0) {
        if (errno == EEXIST) {
            return false;
        }
        throw FileSystemError(errno);
    }
    ::close(reserved);
    if (::rename(f.constData(), t.constData()) != 0) {
        const int code = errno;
        ::unlink(t.constData());
        throw FileSystemError(code);
    }
    return true;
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

// A whole copy of source in folder, on disk, not yet under the name it is for: an unnamed
// file where the file system has them (a kill leaves nothing), else a temporary name.
class WrittenCopy {
  public:
    WrittenCopy(const QString& source, const QString& folder, bool named) {
        // Never waits on a FIFO put in the source's place since it was looked at.
        const Fd in(::open(Native(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (in.get() < 0) {
            Fail(errno, source);
        }
        struct stat st {};
        if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            throw MakeError(err::PathFileAccess);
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
    void NameAs(const QString& target, const QString& source) {
        if (!temp_.isEmpty()) {
            if (!RenameNoReplace(temp_, target)) {
                throw MakeError(err::FileAlreadyExists);
            }
            temp_.clear();
            return;
        }
        const QByteArray from = QStringLiteral("/proc/self/fd/%1").arg(fd_).toUtf8();
        if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, Native(target).constData(),
                     AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) {
                throw MakeError(err::FileAlreadyExists);
            }
            Fail(errno, source);
        }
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

// A hard link of source at target; false when the file system refuses links here, or
// when a link would give the archive a file that lives on elsewhere: the source is a
// symbolic link, or its file has another name.
bool Link(const QString& source, const QString& target) {
    struct stat st {};
    if (::lstat(Native(source).constData(), &st) != 0) {
        Fail(errno, source);
    }
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1) {
        return false;
    }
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
    copy.NameAs(target, source);
    SyncFolder(folder);
    return {};
}

QString AsidePath(const QString& target) {
    return OwnName(FolderOf(target), QStringLiteral(".old"));
}

void MoveAside(const QString& target, const QString& aside) {
    if (::rename(Native(target).constData(), Native(aside).constData()) != 0) {
        throw FileSystemError(errno);
    }
    SyncFolder(FolderOf(target));
}

void PutBack(const QString& aside, const QString& target) {
    RenameNoReplace(aside, target);
    SyncFolder(FolderOf(target));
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
        if (m.hasMatch() && ProcessGone({ThisProcess().host, m.captured(1).toLongLong(),
                                         m.captured(2).toULongLong()})) {
            ::unlink(Native(dir.filePath(entry)).constData());
        }
    }
}

unsigned SourceMode(const QString& source) {
    struct stat st {};
    if (::stat(Native(source).constData(), &st) != 0) {
        Fail(errno, source);
    }
    return st.st_mode & 07777;
}

QString FileIdentity(const QString& path) {
    struct stat st {};
    if (::lstat(Native(path).constData(), &st) != 0) {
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
