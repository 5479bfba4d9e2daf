#include "filing/filing_lock.h"

#include "data/database.h"
#include "filing/filing_journal.h"
#include "util/errors.h"
#include "util/state.h"

namespace zv {
namespace {

// Names share a few lock files, so that the folder does not grow with the archive; two
// names that share one only wait for each other a moment. Sources have lock files of their
// own, so that a filer holding a source never waits for itself or for a filer that holds
// the same file as a target.
constexpr int kLockFiles = 64;

std::unique_ptr<FileLock> LockFile(const QString& prefix, const QString& key) {
    return std::make_unique<FileLock>(
        MadeJournalFolder() + prefix +
        QStringLiteral("%1").arg(key.left(8).toUInt(nullptr, 16) % kLockFiles, 2, 10,
                                 QLatin1Char('0')));
}

}  // namespace

FilingLock::FilingLock(const QString& target, const QString& source) {
    const QString key = TargetKey(target);
    if (IsDocs()) {
        server_ = Database::Open(QStringLiteral("MDOCS"), true);
        server_->BeginTrans();
        if (!source.isEmpty()) {
            server_->LockName(QStringLiteral("FILING SOURCE ") + SourceKey(source));
        }
        server_->LockName(QStringLiteral("FILING ") + key);
        return;
    }
    if (!source.isEmpty()) {
        sourceFile_ = LockFile(QStringLiteral("/lock-source-"), SourceKey(source));
    }
    targetFile_ = LockFile(QStringLiteral("/lock-"), key);
}

FilingLock::~FilingLock() {
    GClose(server_);
}

}  // namespace zv
