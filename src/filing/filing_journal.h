#pragma once
// The journal of the filings in progress in an installation: one small file per filing,
// written to disk before anything is put into the archive and removed when the filing is
// complete or undone. A filer that is killed, or that cannot learn whether its row was
// committed, leaves its journal, and the next filing finishes or undoes what it names.

#include <QString>
#include <optional>
#include <vector>

#include "filing/filing_os.h"

namespace zv {

struct JournalEntry {
    ProcessId owner;
    QString user;             // MyUser of the filer, who the reminders name
    QString source;           // the document filed
    QString target;           // its name in the archive
    QString aside;            // where the file it replaces is moved aside; empty when none
    bool places = true;       // the filing puts a file at target (not one that is there already)
    bool deletes = true;      // the source is deleted at the end (not the archived file itself)
    unsigned sourceMode = 0;  // the source's permissions, given back if its link is undone
    QString rowBefore;        // DocRowState of target before the filing: empty for no row
};

// The folder of the journals and of the filers' locks: MainPath/Dat1/Filing.
QString JournalFolder();
// The same folder, made when missing; throws the runtime's VbError when it cannot be.
QString MadeJournalFolder();
// A name for the target's locks and journals, the same for every spelling of it that the
// suite takes for the same file.
QString TargetKey(const QString& target);
// A name for the lock of a source, the same for the spellings of its path that differ in case
// or separators. Other ways to one file (a link, the share's name in place of a drive) are
// other names.
QString SourceKey(const QString& source);

// One journal file.
class Journal {
  public:
    // Writes the entry durably; throws the runtime's VbError when it cannot.
    explicit Journal(const JournalEntry& entry);
    // A journal found on disk.
    Journal(const QString& path, const JournalEntry& entry) : path_(path), entry_(entry) {}

    const JournalEntry& Entry() const { return entry_; }
    // The filing is complete or undone.
    void Remove();

    // The journals in the folder; with a key, those of that target only. Unreadable
    // journals are skipped.
    static std::vector<Journal> Found(const QString& key = {});
    // Removes what filers of this computer that were killed while they wrote their journal
    // left of it.
    static void RemoveUnwritten();

  private:
    QString path_;
    JournalEntry entry_;
};

}  // namespace zv
