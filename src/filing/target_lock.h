#pragma once
// One filer at a time for one name in the archive: placing the file, writing its row and its
// reminders are one step for that name. With the documents on the server the lock is the
// server's, so filers on every computer of the office take turns; with the file databases it
// is a lock file of the installation. A filer that dies lets go of it.

#include <QString>
#include <memory>

#include "filing/filing_os.h"

namespace zv {

class Database;

class TargetLock {
  public:
    // Waits until no other filer holds target. Throws the runtime's VbError when the lock
    // cannot be had (the server cannot be reached).
    explicit TargetLock(const QString& target);
    ~TargetLock();
    TargetLock(const TargetLock&) = delete;
    TargetLock& operator=(const TargetLock&) = delete;

  private:
    std::unique_ptr<Database> server_;
    std::unique_ptr<FileLock> file_;
};

}  // namespace zv
