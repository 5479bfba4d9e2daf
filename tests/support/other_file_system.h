#pragma once
// File systems other than the archive's ext4 while the object lives: a tmpfs, for moves that
// cross file systems and for a full disk, and an exFAT disk as offices bring from Windows.
// Only root mounts, and only on Linux.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "machine.h"
#include "run_tool.h"

namespace zv::test {

// The line of /proc/self/mounts whose mount point is folder; empty when none is.
inline QString MountAt(const QString& folder) {
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray point = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    QString found;
    // The last one mounted there is the one seen.
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        if (!point.isEmpty() && line.split(' ').value(1) == point) {
            found = QString::fromUtf8(line);
        }
    }
    return found;
}

class OtherFileSystem {
  public:
    // At a folder of its own, or at the folder given (made if missing).
    explicit OtherFileSystem(const char* options = "size=64m", const QString& at = {})
        : path_(at.isEmpty() ? dir_.path() : at),
          mounted_(dir_.isValid() && QDir().mkpath(path_) && MountTmpfs(path_, options)) {}
    ~OtherFileSystem() {
        if (mounted_) {
            Unmount(path_);
        }
    }
    OtherFileSystem(const OtherFileSystem&) = delete;
    OtherFileSystem& operator=(const OtherFileSystem&) = delete;
    bool Mounted() const { return mounted_; }
    QString Path() const { return path_; }

  private:
    QTemporaryDir dir_;
    QString path_;
    bool mounted_;
};

// A fresh exFAT disk of the size given, mounted at a folder (made if missing): an image file
// formatted by mkfs.exfat on a loop device, since the FUSE driver takes no regular file.
class ExfatDisk {
  public:
    ExfatDisk(const QString& at, qint64 bytes) : at_(at) {
        const QString image = dir_.path() + QStringLiteral("/exfat.img");
        QFile file(image);
        if (!dir_.isValid() || !QDir().mkpath(at) || !file.open(QIODevice::WriteOnly) ||
            !file.resize(bytes) || Tool("mkfs.exfat", {image}).code != 0) {
            return;
        }
        const Ran loop = Tool("losetup", {"-f", "--show", image});
        if (loop.code != 0) {
            return;
        }
        device_ = loop.out;
        // Over the folder's own entries too, as a disk mounted at a folder that has some.
        Tool("mount.exfat-fuse", {"-o", "nonempty", device_, at});
        const QString mount = MountAt(at);
        mounted_ = mount.startsWith(device_ + QLatin1Char(' '));
        if (mounted_) {
            qInfo("exFAT image of %lld MiB mounted: %s", bytes >> 20, qPrintable(mount));
        }
    }
    ~ExfatDisk() {
        if (device_.isEmpty()) {
            return;
        }
        // A filer just killed may hold a file of the disk for a moment yet.
        for (int i = 0; i < 50 && !MountAt(at_).isEmpty(); ++i) {
            if (Tool("umount", {at_}).code != 0) {
                QThread::msleep(100);
            }
        }
        if (!MountAt(at_).isEmpty()) {
            Tool("umount", {"-l", at_});
        }
        // Still held by the driver on its way out, the device goes once it is let go.
        Tool("losetup", {"-d", device_});
    }
    ExfatDisk(const ExfatDisk&) = delete;
    ExfatDisk& operator=(const ExfatDisk&) = delete;
    bool Mounted() const { return mounted_; }

  private:
    // Root's tools, also where PATH leaves out the sbin folders.
    static Ran Tool(const char* name, const QStringList& arguments) {
        const QString program = QString::fromLatin1(name);
        QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty()) {
            path = QStandardPaths::findExecutable(program, {"/usr/sbin", "/sbin"});
        }
        return path.isEmpty() ? Ran{-1, {}, program + QStringLiteral(" not found")}
                              : Run(path, arguments);
    }
    QTemporaryDir dir_;
    QString at_;
    QString device_;
    bool mounted_ = false;
};

}  // namespace zv::test
