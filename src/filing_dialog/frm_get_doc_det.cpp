#include "filing_dialog/frm_get_doc_det.h"

#include <QLineEdit>
#include <QScreen>

#include "controls/gdate.h"
#include "filing_dialog/name_guard.h"
#include "filing_rules/case_kinds.h"
#include "filing_rules/file_naming.h"
#include "startup/backend_selection.h"
#include "startup/settings.h"
#include "ui/font_fix.h"
#include "ui_frm_get_doc_det.h"
#include "util/clock.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/path_case.h"
#include "util/state.h"
#include "util/ui.h"

namespace zv {

FrmGetDocDet::FrmGetDocDet(QWidget* parent) : QDialog(parent), ui_(new ::Ui::FrmGetDocDet) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FrmGetDocDet"));
    ui_->TDate->SetEnabled(false);
    ui_->ChkIsJumpMemo->setEnabled(false);
    ui_->CboRecent->setEnabled(false);
    ui_->LDir->setTextInteractionFlags(Qt::TextSelectableByMouse);
    new NameGuard(ui_->TxtDocName);
    ConnectEvents();
    // The first step is choosing the client; without this the default button takes the focus.
    ui_->CmdLak->setFocus();
}

FrmGetDocDet::~FrmGetDocDet() = default;

QString FrmGetDocDet::FileNameToSave() {
    const QString value = fileNameToSave_;
    const qsizetype folderLength = value.size() - TruncateFileName(value).size() - 1;
    if (folderLength > 0) {
        Report told;
        BuildDirTree(value.left(folderLength), told);
        Show(told);
    }
    return value;
}

void FrmGetDocDet::SetFileNameToSave(const QString& v) {
    fileNameToSave_ = v;
    ui_->LFileName->setText(v);
}

QString FrmGetDocDet::DirToSave() const {
    QString path = ui_->FolderView1->SelectedPath();
    if (ui_->OptToInnerFolder->isChecked() && !ui_->CboDocBasic->currentText().isEmpty()) {
        path = JoinPath(path, {ui_->CboDocBasic->currentText()});
    }
    Report told;
    const QString dir = CCpath(path, told);
    Show(told);
    return dir;
}

void FrmGetDocDet::Load() {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    LoadSteps();
}

void FrmGetDocDet::setVisible(bool visible) {
    if (visible && !fitted_) {
        Load();
        fitted_ = true;
        FitToScreen();
    }
    QDialog::setVisible(visible);
}

// The dialog fits the screen's work area with room for a title bar, down to a laptop's
// 1280 x 720; a tall screen gives the folder tree more room.
void FrmGetDocDet::FitToScreen() {
    const QScreen* screen = this->screen();
    if (!screen) {
        return;
    }
    constexpr int kTitleBar = 40;
    constexpr int kTallScreen = 900;
    const QRect area = screen->availableGeometry();
    QSize size = sizeHint().expandedTo(minimumSizeHint());
    if (area.height() > kTallScreen) {
        size.setHeight(qMax(size.height(), area.height() * 3 / 4));
    }
    resize(size.boundedTo(area.size() - QSize(0, kTitleBar)));
}

void FrmGetDocDet::reject() {
    isCancel_ = true;
    QDialog::reject();
}

void FrmGetDocDet::LoadSteps() {
    const ErrorFormatter format = [](const VbError& e) {
        return FormatWithLine(QStringLiteral("Load"), e);
    };
    Step(format, [&] { FixControlsFontOnMe(*this); });
    Step(format, [&] {
        ReadDevelopmentRun();
        Report told;
        SetBasicParam(told);
        Show(told);
    });
    Step(format, [&] {
        ui_->TDateMemo->SetValue(Today());
        ui_->TDateRecieved->SetValue(Today());
        ui_->TDate->SetValue(Today());
    });
    Step(format, [&] {
        Report told;
        SetOptKeyLakTik(told);
        Show(told);
    });
    if (VolnaGlobNum().isEmpty() || MainPath().isEmpty()) {
        MsgBox(QStringLiteral("אין זיהוי של עבודה בזורבן במחשב זה"), vbCritical);
        return;
    }
    Step(format, [&] {
        Report told;
        for (const char* key : {"LNUM", "ANUM", "BNUM", "DNUM", "TNUM"}) {
            if (!UserCode().isEmpty()) {
                break;
            }
            SetUserCode(ReadSetting(QStringLiteral("Kavex32"), QStringLiteral("General"),
                                    QString::fromLatin1(key), QString(), told));
        }
        Show(told);
    });
    // Not a step that reports and goes on: settings that say "server" and cannot be used
    // end the request here, before the dialog can file into the files.
    Report told;
    GetMSSQLParam(told);
    Show(told);
    Step(format, [&] {
        if (IsFileExist(
                PathIgnoringCase(MainPath() + QStringLiteral("/GDetDef/LB81.") + MyUser()))) {
            for (QWidget* w : findChildren<QWidget*>()) {
                SetMedFont(*w);
            }
        }
    });
    Step(format, [&] {
        ui_->LblSug->setVisible(IsDevelopmentRun());
        ui_->LSugTik->setVisible(IsDevelopmentRun());
    });
    Step(format, [&] { isCancel_ = false; });
    Step(format, [&] { FillLists(); });
    Step(format, [&] { StartFolderView(); });
    Step(format, [&] { ui_->TxtMemoTime->setText(QStringLiteral("08:00")); });
    Step(format, [&] {
        if (ui_->LPersonal->text().isEmpty()) {
            ui_->LPersonal->setText(MyUserName());
        }
    });
    Step(format, [&] {
        // The whole proposed name is selected, so typing replaces it.
        ui_->TxtDocName->setText(defultName_);
        ui_->TxtDocName->selectAll();
    });
    Step(format, [&] {
        isFormReady_ = true;
        SetFileName();
    });
    Step(format, [&] {
        ui_->LGlobalNum->setText(VolnaGlobNum() + QLatin1Char('/') + UserCode() + QLatin1Char('/') +
                                 MyUser());
    });
}

QString FrmGetDocDet::DocNameText() const {
    return ui_->TxtDocName->text();
}

DocDetails FrmGetDocDet::Details() const {
    DocDetails d;
    d.handlers = ui_->LPersonal->text();
    d.description = ui_->CboTeur->currentText();
    d.moreDescription = ui_->CboSecTeur->currentText();
    d.remark = ui_->TxtRemark->text();
    d.reminder = ui_->ChkIsMemo->isChecked();
    d.reminderDate = ui_->TDateMemo->date();
    d.reminderTime = ui_->TxtMemoTime->text();
    d.popup = ui_->ChkIsJumpMemo->isChecked();
    d.receivedDate = ui_->TDateRecieved->date();
    d.createdDate = ui_->TDate->date();
    d.createdUnlocked = ui_->TDate->Enabled();
    if (ui_->CboPartOf->currentIndex() >= 0) {
        d.origin = ui_->CboPartOf->currentData().toInt();
    }
    if (ui_->CboStatus->currentIndex() >= 0) {
        d.status = ui_->CboStatus->currentData().toInt();
    }
    d.clientNumber = ui_->LakNum->text();
    d.kindLetter = ui_->LblSug->text();
    d.subKind = ui_->LSugTik->text();
    d.caseNumber = ui_->LTik->text();
    d.caseCode = ui_->LTikNum->text();
    return d;
}

}  // namespace zv
