// The filing dialog's lists, folder view and target name.

#include <QComboBox>
#include <QDir>
#include <QSignalBlocker>

#include "controls/gdate.h"
#include "dialogs/frm_get_users.h"
#include "filing_dialog/frm_get_doc_det.h"
#include "filing_dialog/name_guard.h"
#include "filing_rules/code_lists.h"
#include "filing_rules/docs_folder.h"
#include "filing_rules/file_naming.h"
#include "ui_frm_get_doc_det.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/hebrew_text.h"
#include "util/path_case.h"
#include "util/state.h"
#include "util/ui.h"
#include "util/windows_names.h"

namespace zv {
namespace {

// A document is filed as being handled (DOCSTATUS 2) until someone says otherwise.
constexpr int kStatusInHandling = 2;

}  // namespace

void FrmGetDocDet::FillLists() {
    // A list that cannot be read is reported once and leaves itself and the lists after it
    // empty.
    for (QComboBox* box :
         {ui_->CboTeur, ui_->CboSecTeur, ui_->CboStatus, ui_->CboPartOf, ui_->CboDocBasic}) {
        box->clear();
    }
    Step([](const VbError& e) { return FormatWithLine(QStringLiteral("InitCbo10"), e); },
         [&] {
             ui_->CboTeur->addItems(ReadOffCodeTexts(20));
             ui_->CboTeur->setCurrentIndex(-1);
             ui_->CboSecTeur->addItems(ReadOffCodeTexts(21));
             ui_->CboSecTeur->setCurrentIndex(-1);
             FillStatuses();
             FillOrigins();
             // Filling the list is no choice of an inner folder.
             const QSignalBlocker quiet(ui_->CboDocBasic);
             Report told;
             ui_->CboDocBasic->addItems(ReadInnerFolders(told));
             Show(told);
             ui_->CboDocBasic->setCurrentIndex(-1);
         });
}

void FrmGetDocDet::FillStatuses() {
    int selected = -1;
    for (const CodeEntry& entry : ReadDocStatuses()) {
        ui_->CboStatus->addItem(entry.text, entry.data);
        if (entry.data == kStatusInHandling) {
            selected = ui_->CboStatus->count() - 1;
        }
    }
    ui_->CboStatus->setCurrentIndex(selected);
}

void FrmGetDocDet::FillOrigins() {
    QComboBox* box = ui_->CboPartOf;
    for (const CodeEntry& entry : ReadDocOrigins()) {
        box->addItem(entry.text, entry.data);
    }
    box->setCurrentIndex(-1);
    if (box->count() == 0) {
        return;
    }
    if (partOf_ < 1) {
        box->setCurrentIndex(0);
        return;
    }
    const int match = box->findData(static_cast<int>(partOf_));
    if (match >= 0) {
        // The origin the caller knows is kept: the list no longer takes the user's choice.
        box->setCurrentIndex(match);
        box->setEnabled(false);
    }
}

void FrmGetDocDet::StartFolderView() {
    ui_->FolderView1->hide();
    const QString mailIn = PathIgnoringCase(DocsRoot() + QStringLiteral("/MAILIN"));
    if (!IsFolderExist(mailIn)) {
        Report told;
        BuildDirTree(mailIn, told);
        Show(told);
    }
    ui_->FolderView1->SetArchiveRoot(DocsRoot());
    ui_->FolderView1->SelectPath(mailIn);
}

void FrmGetDocDet::RefreshDocsFolder() {
    const ChoiceLabels l = Labels();
    Report told;
    const QString folder =
        GetDocsDirByClientTik(l.lakNum, l.lblSug, l.lSugTik, l.lTik, l.lTikNum, told);
    Show(told);
    // A target that did not follow the choice would file the document elsewhere: the user
    // is told. A development run has been told already where the folder could not be made.
    if (folder.isEmpty() ? !IsDevelopmentRun() : !ui_->FolderView1->SelectPath(folder)) {
        MsgBox(QStringLiteral("בעיה בבניית ספריית לקוח/תיק") + QStringLiteral("\r\n") +
                   Isolated(folder.isEmpty() ? l.lakNum : folder),
               vbExclamation);
    }
}

void FrmGetDocDet::SetLDir(const QString& path) {
    if (ui_->LDir->text() == path) {
        return;
    }
    ui_->LDir->setText(path);
    SetFileName();
}

void FrmGetDocDet::SetFileName() {
    if (!isFormReady_) {
        return;
    }
    Step([](const VbError& e) { return FormatPlain(QStringLiteral("SetFileName"), e); },
         [&] {
             // An empty name is refused at confirmation; a message while typing would take
             // the keys typed next.
             // Windows drops the blanks and dots at the end of a name: shown as it is stored.
             const QString name = WithoutTrailingBlanksAndDots(ui_->TxtDocName->text());
             if (name.isEmpty()) {
                 return;
             }
             SetFileNameToSave(DirToSave() + name);
         });
}

void FrmGetDocDet::CmdMPlus_Click() {
    // Numbering counts the folder chosen in the tree, also when an inner folder is chosen.
    Report told;
    const auto name =
        NumberedName(defultName_, SourceExt(), ui_->FolderView1->SelectedPath(), told);
    Show(told);
    if (name) {
        ui_->TxtDocName->setText(*name);
    }
}

void FrmGetDocDet::CboDocBasic_Change() {
    if (ui_->CboDocBasic->currentIndex() >= 0) {
        ui_->OptToInnerFolder->setChecked(true);
    }
    SetFileName();
}

void FrmGetDocDet::OptToFolder_Click() {
    ui_->CboDocBasic->setCurrentIndex(-1);
}

void FrmGetDocDet::OptToInnerFolder_Click() {
    QComboBox* box = ui_->CboDocBasic;
    if (box->currentIndex() < 0 && box->count() > 0) {
        box->setCurrentIndex(0);
    }
}

void FrmGetDocDet::CmdListOpen_Click() {
    FrmGetUsers picker(this);
    picker.SetStartUsers(ui_->LPersonal->text());
    picker.SetWithAllUsers(true);
    ShowModal(picker);
    if (!picker.IsCancel()) {
        ui_->LPersonal->setText(picker.EndUsers());
        if (ui_->LPersonal->text().isEmpty()) {
            ui_->LPersonal->setText(MyUserName());
        }
    }
}

}  // namespace zv
