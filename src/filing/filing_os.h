#pragma once
// What the filing needs of the operating system beyond Qt: who a process is, durable
// writes, and a lock that other filers on this machine wait for.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace zv {

// A process, named for good: process numbers are used again, start times are not.
struct ProcessId {
    QString host;
    long long pid = 0;
    unsigned long long start = 0;

    bool operator==(const ProcessId&) const = default;
};

ProcessId ThisProcess();
// Whether a process of this machine has ended.
bool ProcessGone(const ProcessId& process);

// Writes data to path so that after a crash the file holds all of it or does not exist: the
// temporary file path + ".new", flushed, renamed over path, and the folder flushed. Throws
// the runtime's VbError.
void WriteDurably(const QString& path, const QByteArray& data);
// Flushes a folder's entries (names made, renamed or removed) to disk; failures are ignored.
void SyncFolder(const QString& folder);

// An exclusive lock on a file (made when missing), held while the object lives; the
// constructor waits for other holders. The system releases it when its process dies.
class FileLock {
  public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    std::intptr_t handle_ = -1;  // a file descriptor, or a Windows HANDLE
};

}  // namespace zv
