#pragma once
// The reminder rows of a document in UMEMO of the BM database.

#include <QString>
#include <QStringList>

namespace zv {

class Recordset;

// Whether a document's reminders are as its row asks, and if not, why.
struct MemoOutcome {
    bool saved = true;
    QStringList failures;  // in the procedure's own report format
};

// Replaces the reminders of the DOCS row that rs is positioned on: its pop-up (31) and
// regular (32) rows are deleted, then, when the row asks for a reminder, one row per handler
// is written, all pop-up rows first, each naming user as the one who filed it. Other reminder
// types are never touched. The delete and the writes are one transaction: on any failure the
// earlier reminders stay as they were, nothing is shown, and the outcome says why.
MemoOutcome CheckMemo(Recordset* rs, const QString& user);

}  // namespace zv
