#include "filing/interrupted_filings.h"

#include <QFileInfo>
#include <optional>

#include "archive/docs_row.h"
#include "filing/file_transfer.h"
#include "filing/filing_lock.h"
#include "util/file_utils.h"

namespace zv {
namespace {

bool Exists(const QString& path) {
    return QFileInfo::exists(DiskPath(path));
}

// Finishes or undoes one filing; returns it when it was finished.
std::optional<FinishedFiling> Settle(Journal& journal) {
    const JournalEntry& e = journal.Entry();
    // Throws when the row cannot be read; the journal then stays.
    const QString row = DocRowState(e.target);
    // Only the filer could change the row while it held the target.
    if (row.isEmpty() || row == e.rowBefore) {
        UndoFiling(e);
        journal.Remove();
        return std::nullopt;
    }
    FinishedFiling finished{e.source, e.target, RewriteReminders(e.target, e.user)};
    if (!e.aside.isEmpty() && Exists(e.aside)) {
        QFile::remove(DiskPath(e.aside));
    }
    if (e.deletes && Exists(e.source) && SameContent(e.source, e.target)) {
        QFile::remove(DiskPath(e.source));
    }
    // Reminders that could not be written are tried again by the next filer.
    if (finished.reminders.saved) {
        journal.Remove();
    }
    return finished;
}

}  // namespace

void UndoFiling(const JournalEntry& e) {
    // An empty file is the name a filer took on a disk without links, before its copy came.
    if (e.places && Exists(e.target) &&
        (QFileInfo(DiskPath(e.target)).size() == 0 ||
         (Exists(e.source) && SameContent(e.source, e.target)))) {
        UndoPlace(e.source, e.target, Placement{IsSameFile(e.source, e.target), e.sourceMode});
    }
    if (!e.aside.isEmpty() && Exists(e.aside)) {
        PutBack(e.aside, e.target);
    }
}

std::vector<FinishedFiling> FinishInterruptedFilings() {
    Journal::RemoveUnwritten();
    std::vector<FinishedFiling> finished;
    const ProcessId self = ThisProcess();
    for (Journal& journal : Journal::Found()) {
        const ProcessId& owner = journal.Entry().owner;
        if (owner.host != self.host || owner == self || !ProcessGone(owner)) {
            continue;
        }
        try {
            const FilingLock lock(journal.Entry().target);
            // Another filer may have settled it while this one waited.
            std::vector<FinishedFiling> done = FinishInterruptedFilingsOf(journal.Entry().target);
            finished.insert(finished.end(), done.begin(), done.end());
        } catch (const std::exception&) {
            // Left for a later filer: the lock could not be had.
        }
    }
    return finished;
}

std::vector<FinishedFiling> FinishInterruptedFilingsOf(const QString& target) {
    std::vector<FinishedFiling> finished;
    for (Journal& journal : Journal::Found(TargetKey(target))) {
        if (journal.Entry().owner == ThisProcess()) {
            continue;
        }
        try {
            if (std::optional<FinishedFiling> done = Settle(journal)) {
                finished.push_back(std::move(*done));
            }
        } catch (const std::exception&) {
            // The files could not be settled now; the journal stays for a later filer.
        }
    }
    return finished;
}

}  // namespace zv
