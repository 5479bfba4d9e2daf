// What the tests ask of Linux itself.
#include <fcntl.h>
#include <iconv.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "filing_fixture.h"
#include "machine.h"

namespace zv::test {

bool Unwritable::Set(bool on) const {
    if (::geteuid() != 0) {
        // A file is kept by its folder; a folder by its own permissions.
        const QFileInfo info(path_);
        const QString target = info.isDir() ? path_ : info.path();
        return ::chmod(QFile::encodeName(target).constData(), on ? 0555 : 0755) == 0;
    }
    // Permissions do not stop root; the immutable attribute does, where the file system has it.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK);
    int flags = 0;
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return ok;
}

std::optional<char16_t> SystemReadsWindows1255(unsigned char byte) {
    const iconv_t cd = iconv_open("UTF-16LE", "CP1255");
    if (cd == iconv_t(-1)) {
        return std::nullopt;
    }
    char in = char(byte);
    char16_t out = 0;
    char* from = &in;
    char* to = reinterpret_cast<char*>(&out);
    size_t left = 1;
    size_t room = sizeof out;
    // The converter holds back a letter that a point could join: flushed.
    const bool defined = iconv(cd, &from, &left, &to, &room) != size_t(-1) &&
                         iconv(cd, nullptr, nullptr, &to, &room) != size_t(-1);
    iconv_close(cd);
    return defined ? std::optional<char16_t>(out) : std::nullopt;
}

bool MountTmpfs(const QString& folder, const char* options) {
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options) == 0;
}

void Unmount(const QString& folder) {
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

void ForgetSettingsStore(const QString&) {}

}  // namespace zv::test
