#include "filing/work_with_str.h"

#include <QComboBox>
#include <QLineEdit>

#include "dialogs/frm_save_as.h"
#include "filing/clean_file_name.h"
#include "filing/filing_request.h"
#include "filing/recent_choices.h"
#include "filing_dialog/frm_get_doc_det.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/state.h"
#include "util/ui.h"

namespace zv {
namespace {

constexpr int16_t kDocumentSug = 2;

std::optional<QString> AskSaveAs(const Clash& clash) {
    FrmSaveAs saveAs;
    saveAs.SetFileName(clash.proposed);
    if (clash.document) {
        saveAs.SetSug(kDocumentSug);
    }
    ShowModal(saveAs);
    if (saveAs.IsCancel()) {
        return std::nullopt;
    }
    return clash.dir + CleanFileName(saveAs.TxtName().text()).trimmed() + QLatin1Char('.') +
           saveAs.CboEndName().currentText();
}

bool AskFileTwin(const QString& twin) {
    return MsgBox(QStringLiteral("מסמך זהה כבר מתויק בספריה זו בשם :") + QStringLiteral("\r\n") +
                      twin + QStringLiteral("\r\n") + QStringLiteral("לתייק אותו בכל זאת ?"),
                  vbYesNo | vbQuestion | vbDefaultButton2) == vbYes;
}

}  // namespace

Filed WorkWithStr(RequestMode mode, const QString& path, const QString& name) {
    try {
        SetSourceExt(ExtensionOf(path));
        FrmGetDocDet dialog;
        if (mode == RequestMode::Document) {
            dialog.SetPartOf(2);
            dialog.SetIsCaptureDoc(true);
        } else {
            dialog.SetPartOf(1);
            dialog.SetIsCaptureDoc(false);
            dialog.SetIsCaptureMail(true);
        }
        dialog.SetDefultName(CleanFileName(name));
        dialog.Load();
        Step([](const VbError& e) { return FormatPlain(QStringLiteral("RecentChoices"), e); },
             [&] {
                 for (const RecentChoice& r : RecentChoices(MyUserName())) {
                     dialog.AddRecentChoice(r.text, r.labels);
                 }
             });
        // Until the document is filed or the user leaves the dialog: a save-as that was
        // cancelled, or a failure that left the source where it was, brings the dialog back
        // with everything typed.
        for (;;) {
            ShowModal(dialog);
            if (dialog.IsCancel()) {
                return {};
            }
            FilingAnswer answer;
            answer.fileNameToSave = dialog.FileNameToSave();
            if (answer.fileNameToSave.isEmpty()) {
                return {};
            }
            answer.nameText = dialog.TxtTeurText();
            answer.details = dialog.Details();
            const Filed filed = FileDocument(mode, path, name, answer, AskSaveAs, AskFileTwin);
            // Another mode files nothing by design.
            if (!filed.archived.isEmpty() || filed.pending ||
                (mode != RequestMode::Document && mode != RequestMode::Mail) ||
                !IsFileExist(path)) {
                return filed;
            }
        }
    } catch (const std::exception& e) {
        MsgBox(FilingFailureText(AsVbError(e), mode, path, name));
    }
    return {};
}

}  // namespace zv
