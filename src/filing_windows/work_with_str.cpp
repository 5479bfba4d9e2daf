#include "filing_windows/work_with_str.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

#include "archive/docs_row.h"
#include "dialogs/frm_save_as.h"
#include "filing/clean_file_name.h"
#include "filing/filing_request.h"
#include "filing/recent_choices.h"
#include "filing_dialog/frm_get_doc_det.h"
#include "mail_memory/mail_memory.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/state.h"
#include "util/ui.h"

namespace zv {
namespace {

constexpr int16_t kDocumentSug = 2;

// Replacing a document the archive records takes a second yes, naming it; No is the default,
// so no key typed ahead gives it.
bool ReplaceRecorded(const QString& existing) {
    if (!HasDocRow(existing)) {
        return true;
    }
    const QString date =
        QFileInfo(DiskPath(existing)).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    return MsgBox(QStringLiteral("בשם זה כבר מתויק ורשום מסמך אחר :") + QStringLiteral("\r\n") +
                      existing + QStringLiteral("\r\n") + QStringLiteral("מתאריך ") + date +
                      QStringLiteral("\r\n") +
                      QStringLiteral("להחליף אותו במסמך החדש ? המסמך הקודם יימחק."),
                  vbYesNo | vbQuestion | vbDefaultButton2) == vbYes;
}

std::optional<QString> AskSaveAs(const Clash& clash) {
    for (;;) {
        FrmSaveAs saveAs;
        saveAs.SetFileName(clash.proposed);
        if (clash.document) {
            saveAs.SetSug(kDocumentSug);
        }
        ShowModal(saveAs);
        if (saveAs.IsCancel()) {
            return std::nullopt;
        }
        const QString chosen = clash.dir + CleanFileName(saveAs.TxtName().text()).trimmed() +
                               QLatin1Char('.') + saveAs.CboEndName().currentText();
        const QString archived = clash.document ? chosen : ArchivedMailName(chosen);
        if (archived.compare(clash.existing, Qt::CaseInsensitive) != 0 ||
            ReplaceRecorded(clash.existing)) {
            return chosen;
        }
    }
}

bool AskFileTwin(const QString& twin) {
    return MsgBox(QStringLiteral("מסמך זהה כבר מתויק בספריה זו בשם :") + QStringLiteral("\r\n") +
                      twin + QStringLiteral("\r\n") + QStringLiteral("לתייק אותו בכל זאת ?"),
                  vbYesNo | vbQuestion | vbDefaultButton2) == vbYes;
}

}  // namespace

Filed WorkWithStr(RequestMode mode, const QString& path, const QString& name) {
    // What the filing has to say is shown before each question it asks, and at its end.
    Report report;
    try {
        SetSourceExt(ExtensionOf(path));
        FrmGetDocDet dialog;
        if (mode == RequestMode::Document) {
            dialog.SetPartOf(2);
        } else {
            dialog.SetPartOf(1);
            dialog.SetIsCaptureMail(true);
        }
        dialog.SetDefultName(CleanFileName(name));
        dialog.Load();
        Step([](const VbError& e) { return FormatPlain(QStringLiteral("RecentChoices"), e); },
             [&] {
                 Report told;
                 for (const RecentChoice& r : RecentChoices(MyUserName(), told)) {
                     dialog.AddRecentChoice(r.text, r.labels);
                 }
                 Show(told);
             });
        if (mode == RequestMode::Mail && MailMemoryOn(report)) {
            dialog.SuggestForMail(path);
        }
        // Until the document is filed or the user leaves the dialog: a save-as that was
        // cancelled, or a failure that left the source where it was, brings the dialog back
        // with everything typed.
        for (;;) {
            ShowModal(dialog);
            FilingAnswer answer;
            if (!dialog.IsCancel()) {
                answer.fileNameToSave = dialog.FileNameToSave();
            }
            if (answer.fileNameToSave.isEmpty()) {
                Filed left;
                left.left = true;
                return left;
            }
            answer.nameText = dialog.DocNameText();
            answer.details = dialog.Details();
            const Filed filed = FileDocument(
                mode, path, name, answer,
                [&](const Clash& clash) {
                    Show(report);
                    return AskSaveAs(clash);
                },
                [&](const QString& twin) {
                    Show(report);
                    return AskFileTwin(twin);
                },
                report);
            Show(report);
            // Another mode files nothing by design.
            if (!filed.archived.isEmpty() || filed.pending ||
                (mode != RequestMode::Document && mode != RequestMode::Mail) ||
                !IsFileExist(path)) {
                return filed;
            }
        }
    } catch (const std::exception& e) {
        report.Tell(FilingFailureText(AsVbError(e), mode, path, name));
        Show(report);
    }
    return {};
}

}  // namespace zv
