#pragma once
// The row of DOCS that describes a filed document.

#include <QDateTime>
#include <QString>
#include <functional>

#include "archive/doc_details.h"
#include "archive/memo.h"
#include "util/report.h"

namespace zv {

class Database;

// What became of a document's row and reminders.
struct DocRecord {
    bool saved = false;  // the row is committed
    // The commit was sent and failed: on a server whose answer was lost, the row may be
    // there all the same.
    bool commitFailed = false;
    // Why the row was not saved, when no message said so (a duplicate key ends the
    // recording silently).
    QString unreported;
    MemoOutcome reminders;  // of a saved row
    Report report;          // the failures the recording went on after, in order

    explicit operator bool() const { return saved; }
};

// Writes (or updates, for a path that already has one) the DOCS row of the archived file
// fullPath, from the file and from the confirmed dialog (nullptr: no dialog was loaded), then
// rewrites the document's reminders. The look-up of the path and the write are one
// transaction, under a lock on the path, so one file has one row however many filers record
// it at once; the row counts as saved only once its commit succeeded. When it was not saved
// the caller keeps the source file. created, when valid, is the file's creation time where the
// file system's is not (a hard link keeps its source's). alongside, when given, writes rows of
// the program's own in the same transaction once the row is written, given the path as DOCS
// stores it: they commit with it, and a failure of theirs undoes only their own statements,
// never the row.
DocRecord AddDocToListByAddIn(const QString& fullPath, const DocDetails* details,
                              const QDateTime& created = {},
                              const std::function<void(Database&, const QString&)>& alongside = {});

// The rows of DOCS for the file fullPath, found as the recording finds it, reduced to a
// digest of every value: empty when there is none. A filing compares it before and after to
// learn whether its row was written. Throws the runtime's VbError when the table cannot be
// read.
QString DocRowState(const QString& fullPath);
// Whether the document table has a row for the file fullPath. A table that cannot be read
// counts as no row.
bool HasDocRow(const QString& fullPath);

// Writes the reminders of the recorded file fullPath again from its row, as filed by user.
MemoOutcome RewriteReminders(const QString& fullPath, const QString& user);

}  // namespace zv
