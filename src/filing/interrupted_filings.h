#pragma once
// Filings whose filer ended before its journal was removed (killed, or unsure whether the
// server committed its row), finished or undone by a later filer of the installation.

#include <QString>
#include <vector>

#include "archive/memo.h"
#include "filing/filing_journal.h"

namespace zv {

struct FinishedFiling {
    QString source;
    QString target;
    MemoOutcome reminders;
};

// Finishes the filings of this computer whose filer has ended, each under its target's lock:
// one whose row was committed gets its reminders written again from the row, the file it
// replaced removed and its source deleted when the source's content is the archived file's;
// one that never reached its commit is undone. A journal whose row cannot be read yet stays
// for a later filer. Returns the filings finished.
std::vector<FinishedFiling> FinishInterruptedFilings();
// The same for the journals of target, whatever filer or computer left them: the caller holds
// target's lock, so none of their filers is still at work.
std::vector<FinishedFiling> FinishInterruptedFilingsOf(const QString& target);

// Takes back what a filing that did not reach its commit put in the archive: its file at
// target, while the source still holds that content, and the file it replaced, put back.
void UndoFiling(const JournalEntry& entry);

}  // namespace zv
