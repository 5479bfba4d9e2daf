#include "filing/target_lock.h"

#include "data/database.h"
#include "filing/filing_journal.h"
#include "util/errors.h"
#include "util/state.h"

namespace zv {
namespace {

// Names share a few lock files, so that the folder does not grow with the archive; two
// names that share one only wait for each other a moment.
constexpr int kLockFiles = 64;

}  // namespace

TargetLock::TargetLock(const QString& target) {
    const QString key = TargetKey(target);
    if (IsDocs()) {
        server_ = Database::Open(QStringLiteral("MDOCS"), true);
        server_->BeginTrans();
        server_->LockName(QStringLiteral("FILING ") + key);
        return;
    }
    file_ = std::make_unique<FileLock>(
        MadeJournalFolder() +
        QStringLiteral("/lock-%1")
            .arg(key.left(8).toUInt(nullptr, 16) % kLockFiles, 2, 10, QLatin1Char('0')));
}

TargetLock::~TargetLock() {
    GClose(server_);
}

}  // namespace zv
