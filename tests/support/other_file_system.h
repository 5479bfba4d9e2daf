#pragma once
// A file system other than the archive's, for moves that cross file systems: a tmpfs of its
// own while the object lives. Only root mounts.
#include <sys/mount.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace zv::test {

class OtherFileSystem {
  public:
    explicit OtherFileSystem(const char* size = "size=64m")
        : mounted_(dir_.isValid() &&
                   ::mount("tmpfs", Native().constData(), "tmpfs", 0, size) == 0) {}
    ~OtherFileSystem() {
        if (mounted_) {
            ::umount2(Native().constData(), MNT_DETACH);
        }
    }
    OtherFileSystem(const OtherFileSystem&) = delete;
    OtherFileSystem& operator=(const OtherFileSystem&) = delete;
    bool Mounted() const { return mounted_; }
    QString Path() const { return dir_.path(); }

  private:
    QByteArray Native() const { return QFile::encodeName(dir_.path()); }
    QTemporaryDir dir_;
    bool mounted_;
};

}  // namespace zv::test

// What this machine must offer the test: in CI its lack fails the test, elsewhere skips it.
#define ZV_REQUIRE_MACHINE(condition, what)                          \
    do {                                                             \
        if (!(condition)) {                                          \
            if (qEnvironmentVariable("CI") == QLatin1String("true")) \
                QFAIL(what);                                         \
            QSKIP(what);                                             \
        }                                                            \
    } while (false)
