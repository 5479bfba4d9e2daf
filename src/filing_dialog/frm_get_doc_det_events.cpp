// The filing dialog's buttons, field events and input filters.

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QThread>
#include <QTime>

#include "archive/field_limits.h"
#include "controls/gdate.h"
#include "dialogs/frm_get_password.h"
#include "filing_dialog/frm_get_doc_det.h"
#include "filing_dialog/name_guard.h"
#include "filing_rules/docs_folder.h"
#include "filing_rules/file_naming.h"
#include "ui/hebrew_field.h"
#include "ui_frm_get_doc_det.h"
#include "util/clock.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/hebrew_text.h"
#include "util/state.h"
#include "util/ui.h"

namespace zv {
namespace {

const QString kDateChars = QStringLiteral("0123456789:/.-");
const QString kTimeChars = QStringLiteral("0123456789:");

// Whether a typed character passes a filter. Enter, Tab and Escape belong to the dialog and
// control characters of shortcuts (Ctrl+C) are no input; Backspace is filtered like any
// character.
bool Passes(QChar c, const QString& allowed) {
    const ushort code = c.unicode();
    if (code < 32 && code != 8) {
        return true;
    }
    return allowed.contains(c);
}

}  // namespace

void FrmGetDocDet::ConnectEvents() {
    connect(ui_->CmdLak, &QPushButton::clicked, this, [this] { Choose(&ChooseClient); });
    connect(ui_->CmdTik, &QPushButton::clicked, this, [this] { Choose(&ChooseClientCase); });
    connect(ui_->CmdGetTikByName, &QPushButton::clicked, this,
            [this] { Choose(&ChooseCaseByName); });
    connect(ui_->CboRecent, &QComboBox::activated, this,
            [this](int index) { ChooseRecent(index); });
    connect(ui_->CmdMPlus, &QPushButton::clicked, this, [this] { CmdMPlus_Click(); });
    connect(ui_->CmdListOpen, &QPushButton::clicked, this, [this] { CmdListOpen_Click(); });
    connect(ui_->CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(ui_->CmdUnlockDate, &QPushButton::clicked, this, [this] { CmdUnlockDate_Click(); });
    connect(ui_->CmdNow, &QPushButton::clicked, this, [this](bool on) { CmdNow_Click(on); });
    connect(ui_->ChkIsMemo, &QCheckBox::clicked, this, [this] { ChkIsMemo_Click(); });
    connect(ui_->OptToFolder, &QRadioButton::clicked, this, [this] { OptToFolder_Click(); });
    connect(ui_->OptToInnerFolder, &QRadioButton::clicked, this,
            [this] { OptToInnerFolder_Click(); });
    connect(ui_->CboDocBasic, &QComboBox::currentIndexChanged, this,
            [this] { CboDocBasic_Change(); });
    connect(ui_->CboDocBasic, &QComboBox::activated, this, [this] { CboDocBasic_Change(); });
    connect(ui_->FolderView1, &FolderView::FolderSelected, this,
            [this](const QString& path) { SetLDir(path); });
    connect(ui_->TxtDocName, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A refused paste or drop is put back by the name guard at once.
        if (!std::any_of(text.begin(), text.end(),
                         [](QChar c) { return ForbiddenNameChars().contains(c); })) {
            SetFileName();
        }
    });
    for (GDate* date : {ui_->TDate, ui_->TDateMemo, ui_->TDateRecieved}) {
        connect(date, &GDate::KeyPress, this,
                [this](int16_t& keyAscii) { DateKeyPress(keyAscii); });
    }
    ui_->TxtMemoTime->installEventFilter(this);
    for (QWidget* field : HebrewFields()) {
        new HebrewField(*field);
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->installEventFilter(this);
    }
}

bool FrmGetDocDet::eventFilter(QObject* watched, QEvent* event) {
    // Arrow keys would walk the buttons on to "אשר נתונים", where an Enter files: a button
    // is left with Tab alone.
    if (event->type() == QEvent::KeyPress && qobject_cast<QPushButton*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
            key == Qt::Key_Down) {
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == ui_->TxtMemoTime) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && !Passes(typed.front(), kTimeChars)) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The boxes that take Hebrew text: the name, the descriptions and the remark. A combo box
// gets the focus events of its text box.
QList<QWidget*> FrmGetDocDet::HebrewFields() const {
    return {ui_->TxtDocName, ui_->CboTeur, ui_->CboSecTeur, ui_->TxtRemark};
}

void FrmGetDocDet::DateKeyPress(int16_t& keyAscii) {
    if (keyAscii != 0 && !Passes(QChar(static_cast<ushort>(keyAscii)), kDateChars)) {
        keyAscii = 0;
    }
}

ChoiceLabels FrmGetDocDet::Labels() const {
    return {ui_->LakNum->text(),      ui_->LakName->text(), ui_->LblSug->text(),
            ui_->LSugTik->text(),     ui_->LTik->text(),    ui_->LTikNum->text(),
            ui_->LTeurSugTik->text(), ui_->LTeurTik->text()};
}

void FrmGetDocDet::SetLabels(const ChoiceLabels& l) {
    const bool clientChanged = ui_->LakNum->text() != l.lakNum;
    ui_->LakNum->setText(l.lakNum);
    if (clientChanged) {
        ui_->FolderView1->show();
    }
    ui_->LakName->setText(l.lakName);
    ui_->LblSug->setText(l.lblSug);
    ui_->LSugTik->setText(l.lSugTik);
    ui_->LTik->setText(l.lTik);
    ui_->LTikNum->setText(l.lTikNum);
    ui_->LTeurSugTik->setText(l.lTeurSugTik);
    ui_->LTeurTik->setText(l.lTeurTik);
}

void FrmGetDocDet::Choose(bool (*choose)(ChoiceLabels&)) {
    ChoiceLabels labels = Labels();
    if (choose(labels)) {
        TakeChoice(labels);
    }
}

void FrmGetDocDet::AddRecentChoice(const QString& text, const ChoiceLabels& labels) {
    recent_.push_back(labels);
    ui_->CboRecent->addItem(text);
    ui_->CboRecent->setCurrentIndex(-1);
    ui_->CboRecent->setEnabled(true);
    const int number = static_cast<int>(recent_.size());
    if (number <= 9) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | (Qt::Key_0 + number)), this);
        connect(shortcut, &QShortcut::activated, this,
                [this, number] { ChooseRecent(number - 1); });
    }
}

void FrmGetDocDet::SuggestForMail(const QString& path) {
    auto found = std::make_shared<std::vector<SuggestedChoice>>();
    auto search = std::make_shared<SuggestionSearch>();
    QThread* thread = QThread::create([path, found, search]() mutable {
        *found = SuggestedChoices(path);
        search.reset();
    });
    // A dialog closed first drops the answer, and is not kept waiting on a slow store: the
    // search ends on its own, or with the program (see SuggestionSearch).
    connect(thread, &QThread::finished, this, [this, found] { ShowSuggestions(*found); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

void FrmGetDocDet::ShowSuggestions(const std::vector<SuggestedChoice>& found) {
    if (found.empty() || !suggested_.empty()) {
        return;
    }
    for (const SuggestedChoice& choice : found) {
        suggested_.push_back(choice.labels);
        const int number = static_cast<int>(suggested_.size());
        const QKeySequence key(Qt::CTRL | (Qt::Key_0 + number));
        // The mark makes the line right-to-left though the key's name comes first.
        auto* row = new QPushButton(QChar(0x200F) + key.toString(QKeySequence::NativeText) +
                                        QStringLiteral("   ") + choice.text,
                                    ui_->grpSuggest);
        row->setObjectName(QStringLiteral("CmdSuggest%1").arg(number));
        row->setToolTip(choice.text);
        row->setFocusPolicy(Qt::NoFocus);
        row->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 6px"));
        // A long reason is cut at the dialog's edge rather than widening it past the screen.
        row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->setMinimumWidth(1);
        ui_->laySuggest->addWidget(row);
        const auto choose = [this, number] {
            TakeChoice(suggested_[static_cast<std::size_t>(number - 1)]);
        };
        connect(row, &QPushButton::clicked, this, choose);
        connect(new QShortcut(key, this), &QShortcut::activated, this, choose);
    }
    // The rows take the place of the steps, beside the client buttons: the dialog keeps its
    // height, which a laptop's screen has no more room for.
    ui_->grpSteps->hide();
    ui_->grpSuggest->show();
}

void FrmGetDocDet::ChooseRecent(int index) {
    if (index < 0 || index >= static_cast<int>(recent_.size())) {
        return;
    }
    TakeChoice(recent_[static_cast<std::size_t>(index)]);
    // The list offers a choice, it does not hold one: the labels show what was chosen.
    ui_->CboRecent->setCurrentIndex(-1);
}

void FrmGetDocDet::TakeChoice(const ChoiceLabels& labels) {
    // Taken, it would show this choice over the folder of the one before, and file there.
    const QString refusal = ClientFolderRefusal(labels.lakNum, labels.lblSug, labels.lSugTik,
                                                labels.lTik, labels.lTikNum);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbOKOnly | vbCritical);
        return;
    }
    SetLabels(labels);
    RefreshDocsFolder();
    // The next step is the name; Enter there confirms.
    ui_->TxtDocName->setFocus();
    ui_->TxtDocName->selectAll();
}

void FrmGetDocDet::CmdOK_Click() {
    Step(
        [](const VbError& e) {
            return QString::number(e.Number()) + QStringLiteral("--") + e.Description();
        },
        [&] {
            if (ui_->LakNum->text().isEmpty()) {
                MsgBox(QStringLiteral("חובה לבחור לקוח / תיק רלוונטים לתיוק המסמך"), vbCritical);
                return;
            }
            if (!NameGiven() || !ReminderValid() || !DatesValid()) {
                return;
            }
            // The target is formed from what the dialog shows now: the chosen folder and name.
            SetFileName();
            const QString path = FileNameToSave();
            if (path.isEmpty()) {
                MsgBox(QStringLiteral("יש לקבוע שם לקובץ הנשמר"), vbCritical);
                return;
            }
            // What the chosen back-end cannot store would fail the save after the move.
            const QString tooLong = FieldTooLong(Details(), path);
            if (!tooLong.isEmpty()) {
                MsgBox(tooLong, vbCritical);
                return;
            }
            if (IsFileExist(path)) {
                const int answer = MsgBox(QStringLiteral("קיים קובץ בשם זה האם לשכתבו : ") +
                                              QStringLiteral("\r\n") + Isolated(path),
                                          vbQuestion | vbYesNo | vbDefaultButton2);
                if (answer == vbNo) {
                    return;
                }
            }
            accept();
        });
}

// An empty name would file the document as a hidden file named by its extension, and a
// device name of Windows could not be opened there; a mail gets its suggested name back to
// confirm or change.
bool FrmGetDocDet::NameGiven() {
    const QString refusal = DocumentNameRefusal(ui_->TxtDocName->text());
    if (refusal.isEmpty()) {
        return true;
    }
    if (isCaptureMail_ && ui_->TxtDocName->text().trimmed().isEmpty()) {
        ui_->TxtDocName->setText(defultName_);
    }
    MsgBox(refusal, vbCritical);
    ui_->TxtDocName->setFocus();
    ui_->TxtDocName->selectAll();
    return false;
}

// A reminder needs its date and a time of the day; the time box may stay empty (08:00).
bool FrmGetDocDet::ReminderValid() {
    if (!ui_->ChkIsMemo->isChecked()) {
        return true;
    }
    if (!ui_->TDateMemo->date().isValid()) {
        MsgBox(QStringLiteral("יש לקלוט תאריך תזכורת, או לבטל את סימון התזכורת"), vbCritical);
        ui_->TDateMemo->setFocus();
        return false;
    }
    const QString time = ui_->TxtMemoTime->text().trimmed();
    if (!time.isEmpty() && !QTime::fromString(time, QStringLiteral("H:m")).isValid()) {
        MsgBox(QStringLiteral("שעת תזכורת אינה תקינה : ") + Isolated(time) +
                   QStringLiteral("\r\n") + QStringLiteral("יש לקלוט שעה בין 00:00 ל-23:59"),
               vbCritical);
        ui_->TxtMemoTime->setFocus();
        ui_->TxtMemoTime->selectAll();
        return false;
    }
    return true;
}

// A date box whose text could not be read holds no date; the row must not get the zero date
// for it.
bool FrmGetDocDet::DatesValid() {
    const auto refuse = [](QWidget& box, const QString& text) {
        MsgBox(text, vbCritical);
        box.setFocus();
        return false;
    };
    if (!ui_->TDateRecieved->date().isValid()) {
        return refuse(*ui_->TDateRecieved, QStringLiteral("יש לקלוט תאריך קבלה במשרד תקין"));
    }
    if (ui_->TDate->isEnabled() && !ui_->TDate->date().isValid()) {
        return refuse(*ui_->TDate, QStringLiteral("יש לקלוט תאריך יצירה תקין"));
    }
    return true;
}

bool FrmGetDocDet::GetPassword(const QString& prompt, const QString& mask, QString& text) {
    FrmGetPassword prompter(this);
    prompter.SetTeur(prompt);
    prompter.SetPassChar(mask);
    ShowModal(prompter);
    if (prompter.IsCancel()) {
        text.clear();
        return false;
    }
    text = prompter.Text1().text();
    return true;
}

void FrmGetDocDet::CmdUnlockDate_Click() {
    QString code;
    if (!GetPassword(QStringLiteral("קלוט סיסמא לשינוי תאריך היצירה"), QStringLiteral("*"), code)) {
        return;
    }
    // The suite's fixed access code for changing the creation date: it keeps a slip of the
    // hand from changing it, it is no secret.
    static const QString kCreationDateCode = QStringLiteral("5382");
    if (code.toUpper() == kCreationDateCode) {
        ui_->TDate->SetEnabled(true);
        MsgBox(QStringLiteral("ניתן כעת לערוך את תאריך יצירה ולשמור"), vbExclamation);
    }
}

void FrmGetDocDet::CmdNow_Click(bool checked) {
    if (!checked) {
        return;
    }
    ui_->CmdNow->setChecked(false);
    ui_->TxtMemoTime->setText(Now().toString(QStringLiteral("HH:mm")));
}

void FrmGetDocDet::ChkIsMemo_Click() {
    ui_->ChkIsJumpMemo->setEnabled(ui_->ChkIsMemo->isChecked());
}

}  // namespace zv
