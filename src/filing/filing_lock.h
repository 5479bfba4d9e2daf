#pragma once
// One filer at a time for one name in the archive: placing the file, writing its row and its
// reminders are one step for that name. The filing's source is held too, so that two filers
// that take one document at one moment do not both file it, each to its own name. With the
// documents on the server the locks are the server's, so filers on every computer of the
// office take turns; with the file databases they are lock files of the installation. A
// filer that dies lets go of them.

#include <QString>
#include <memory>

#include "filing/filing_os.h"

namespace zv {

class Database;

class FilingLock {
  public:
    // Waits until no other filer holds source (when given) and then target; every filer takes
    // its source first, so that none waits for a source while it holds a target. Throws the
    // runtime's VbError when the locks cannot be had (the server cannot be reached).
    explicit FilingLock(const QString& target, const QString& source = {});
    ~FilingLock();
    FilingLock(const FilingLock&) = delete;
    FilingLock& operator=(const FilingLock&) = delete;

  private:
    std::unique_ptr<Database> server_;
    std::unique_ptr<FileLock> sourceFile_;
    std::unique_ptr<FileLock> targetFile_;
};

}  // namespace zv
