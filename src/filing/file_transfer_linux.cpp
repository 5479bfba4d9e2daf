// The archive move on Linux: hard links, and unnamed temporary files (O_TMPFILE) where the
// file system has them. Disks formatted by Windows (exFAT, FAT, shares through FUSE) have
// neither, and often no renameat2(RENAME_NOREPLACE): a name is then taken by an empty file
// of the filer's own before the finished copy is renamed over it.
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "filing/file_transfer.h"
#include "filing/file_transfer_parts.h"
#include "filing/file_transfer_posix.h"
#include "filing/filing_os.h"
#include "util/errors.h"
#include "util/file_utils.h"

namespace zv {
namespace {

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

// renameat2 without its flags: an older kernel, or a file system that does not take them.
bool NoReplaceRefused(int code) {
    return code == EINVAL || code == ENOSYS || code == EOPNOTSUPP;
}

// Gives the file at from the name to unless to exists; false when it does. Tried in turn:
// an atomic rename that does not replace, a link and an unlink, and on disks that have
// neither, the name taken by an empty file (O_EXCL) that the rename then replaces. Until
// that rename a kill leaves the empty file, which the filing's journal settles.
bool RenameNoReplace(const QString& from, const QString& to) {
    const QByteArray f = NativePath(from);
    const QByteArray t = NativePath(to);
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
                    FailFrom(errno, source);
                }
            }
        }
        if (n < 0 && done == 0 && way != Buffered && Unsupported(errno)) {
            way = way == Range ? Send : Buffered;
            continue;
        }
        if (n < 0) {
            FailFrom(errno, source);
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
        const Fd in(::open(NativePath(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (in.get() < 0) {
            FailFrom(errno, source);
        }
        struct stat st {};
        if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            throw MakeError(err::PathFileAccess);
        }
        int out = -1;
#ifdef O_TMPFILE
        if (!named) {
            out = ::open(NativePath(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (out < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                FailFrom(errno, source);
            }
        }
#endif
        if (out < 0) {
            temp_ = TempCopyPath(folder);
            out = ::open(NativePath(temp_).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC,
                         0666);
            if (out < 0) {
                FailFrom(errno, source);
            }
        }
        fd_ = out;
        try {
            CopyData(in.get(), fd_, source);
            if (::fsync(fd_) != 0) {
                FailFrom(errno, source);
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
        if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, NativePath(target).constData(),
                     AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) {
                throw MakeError(err::FileAlreadyExists);
            }
            FailFrom(errno, source);
        }
    }

  private:
    void Discard() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (!temp_.isEmpty()) {
            ::unlink(NativePath(temp_).constData());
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
    if (::lstat(NativePath(source).constData(), &st) != 0) {
        FailFrom(errno, source);
    }
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1) {
        return false;
    }
    if (::linkat(AT_FDCWD, NativePath(source).constData(), AT_FDCWD, NativePath(target).constData(),
                 AT_SYMLINK_FOLLOW) == 0) {
        // The archived file is the folder's, not the source's private file.
        ::chmod(NativePath(target).constData(), NewFileMode());
        return true;
    }
    if (errno == EEXIST) {
        throw MakeError(err::FileAlreadyExists);
    }
    if (!LinkRefused(errno)) {
        FailFrom(errno, source);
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

void MoveAside(const QString& target, const QString& aside) {
    if (::rename(NativePath(target).constData(), NativePath(aside).constData()) != 0) {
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
        ::chmod(NativePath(source).constData(), placement.sourceMode);
    }
}

}  // namespace zv
