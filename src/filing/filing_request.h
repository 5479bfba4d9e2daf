#pragma once
// One filing request after the user's answer: the target resolved, the file copied into the
// archive, the document recorded, the source removed and the user told. The dialog and the
// batch options both end here, so a document is filed the same way with or without a window.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "archive/doc_details.h"
#include "startup/request_text.h"
#include "util/errors.h"
#include "util/report.h"

namespace zv {

// What the confirmed dialog (or the batch options) gives for one request.
struct FilingAnswer {
    QString fileNameToSave;  // full target path without extension
    QString nameText;        // the document name typed (TxtDocName); a mail's file name
    DocDetails details;
};

// The end of one filing request.
struct Filed {
    QString archived;            // the archived file; empty when nothing was filed
    bool remindersSaved = true;  // false: filed and recorded, without the reminders it asked for
    // Whether the row was committed could not be learnt; the next filing settles it.
    bool pending = false;
    // The user left the filing dialog without filing: nothing failed.
    bool left = false;
    // A batch run asked only for an answer (--suggest): its lines for standard output and
    // its exit status.
    QString answer = {};
    std::optional<int> status = {};
    // The filing's journal stays until the last copy of this is gone, so that a run killed
    // before it told the filing is told it when run again, as the journal finds it committed.
    std::shared_ptr<const void> journal = {};
};

// A target that exists already.
struct Clash {
    QString existing;  // the file that is there
    QString proposed;  // the path to propose instead: folder, name and extension
    QString dir;       // the target folder, with its trailing separator
    bool document;     // a document; otherwise a mail
};
// Asked for each clash: returns dir + name + "." + extension, the proposed path itself to
// replace the existing file, or none to file nothing.
using ClashResolver = std::function<std::optional<QString>(const Clash&)>;

// Asked when the folder holds a recorded file with the source's content under another name:
// returns whether to file the source anyway.
using TwinQuestion = std::function<bool(const QString& twin)>;

// The path a mail chosen to be filed at path is archived under: it keeps its source's own
// extension, so "name.msg" from an .eml file is "name.msg.eml".
QString ArchivedMailName(const QString& path);

// The extension of the file a path names, without the dot; empty without one. A dot in a
// folder name is no extension.
QString ExtensionOf(const QString& path);

// Files the source path of a request answered by answer: a document or a mail; any
// other mode files nothing. Order: the filings that earlier filers left half done are
// settled; then, under a lock on the target, a journal is written, the file placed, the row
// and its reminders recorded, and the source deleted, which is kept when the row could not
// be saved. Every message for the user is added to report, in the order to show them, and
// the user is told once what became of the document; a run-time failure is noted with the
// mode, path and name and ends the request (in a development run the next step runs).
// resolve and fileTwin are asked with report as it stands then.
Filed FileDocument(RequestMode mode, const QString& path, const QString& name,
                   const FilingAnswer& answer, const ClashResolver& resolve,
                   const TwinQuestion& fileTwin, Report& report);

// For a source that is gone: settles the filings that filers of this installation left half
// done, and when one of them had recorded this source's document (its source deleted then or
// by a filer before), tells the user it is filed (in report). Returns what became of it;
// nothing filed otherwise, and then nothing is added.
Filed FiledBeforeItsSourceWent(const QString& path, Report& report);

// The failure report of a filing request: "N-0-WorkWithStr-Description", then the error's
// source, the mode, the path and the name on lines of their own.
QString FilingFailureText(const VbError& e, RequestMode mode, const QString& path,
                          const QString& name);

}  // namespace zv
