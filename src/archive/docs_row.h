#pragma once
// The row of DOCS that describes a filed document.

#include <QDateTime>
#include <QString>

#include "archive/doc_details.h"
#include "archive/memo.h"

namespace zv {

// What became of a document's row and reminders.
struct DocRecord {
    bool saved = false;  // the row is committed
    // Why the row was not saved, when no message said so (a duplicate key ends the
    // recording silently).
    QString unreported;
    MemoOutcome reminders;  // of a saved row

    explicit operator bool() const { return saved; }
};

// Writes (or updates, for a path that already has one) the DOCS row of the archived file
// fullPath, from the file and from the confirmed dialog (nullptr: no dialog was loaded), then
// rewrites the document's reminders. The look-up of the path and the write are one
// transaction, under a lock on the path, so one file has one row however many filers record
// it at once; the row counts as saved only once its commit succeeded. When it was not saved
// the caller keeps the source file. created, when valid, is the file's creation time where the
// file system's is not (a hard link keeps its source's).
DocRecord AddDocToListByAddIn(const QString& fullPath, const DocDetails* details,
                              const QDateTime& created = {});

// Whether the document table has a row for the file fullPath, found as the recording finds
// it. A table that cannot be read counts as no row.
bool HasDocRow(const QString& fullPath);

}  // namespace zv
