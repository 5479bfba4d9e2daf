#include "dialogs/frm_save_as.h"

#include <QKeyEvent>

#include "ui/font_fix.h"
#include "ui_frm_save_as.h"
#include "util/file_utils.h"
#include "util/state.h"
#include "util/ui.h"

namespace zv {
namespace {

constexpr int16_t kDocument = 2;

}  // namespace

FrmSaveAs::FrmSaveAs(QWidget* parent)
    : PickerDialog(parent), ui_(std::make_unique<::Ui::FrmSaveAs>()) {
    ui_->setupUi(this);
    connect(ui_->CmdSave, &QPushButton::clicked, this, &FrmSaveAs::Confirm);
    connect(ui_->CmdCancel, &QPushButton::clicked, this, &FrmSaveAs::reject);
}

FrmSaveAs::~FrmSaveAs() = default;

QLabel& FrmSaveAs::LDir() const {
    return *ui_->LDir;
}
QLineEdit& FrmSaveAs::TxtName() const {
    return *ui_->TxtName;
}
QComboBox& FrmSaveAs::CboEndName() const {
    return *ui_->CboEndName;
}
QPushButton& FrmSaveAs::CmdSave() const {
    return *ui_->CmdSave;
}
QPushButton& FrmSaveAs::CmdCancel() const {
    return *ui_->CmdCancel;
}

QStringList FrmSaveAs::DocumentExtensions(const QString& sourceExt) {
    QStringList list;
    // A PDF or a spreadsheet keeps its own type unless the user picks another.
    if (!sourceExt.isEmpty() && sourceExt.compare(QLatin1String("doc"), Qt::CaseInsensitive) != 0 &&
        sourceExt.compare(QLatin1String("docx"), Qt::CaseInsensitive) != 0) {
        list << sourceExt;
    }
    list << QStringLiteral("Doc") << QStringLiteral("Docx");
    return list;
}

void FrmSaveAs::Load() {
    FixControlsFontOnMe(*this);
    const qsizetype cut = LastSeparator(fileName_);
    ui_->LDir->setText(fileName_.left(cut + 1));
    QString name = fileName_.mid(cut + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0) {
        name.truncate(dot);
    }
    ui_->TxtName->setText(name);
    proposedName_ = name;
    if (sug_ == kDocument) {
        ui_->Label1->setText(QStringLiteral("סיומת המסמך"));
        ui_->CboEndName->clear();
        ui_->CboEndName->addItems(DocumentExtensions(SourceExt()));
    }
    ui_->CboEndName->setCurrentIndex(0);
    ui_->TxtName->setFocus();
}

void FrmSaveAs::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        PickerDialog::keyPressEvent(e);
        return;
    }
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        button->click();
    } else if (focusWidget() == ui_->TxtName && ui_->TxtName->text() != proposedName_) {
        Confirm();
    }
}

// A name of nothing but blanks and refused characters would give a hidden file named by its
// extension alone.
void FrmSaveAs::Confirm() {
    QString name = ui_->TxtName->text();
    for (const QChar c : BadFileChars()) {
        name.remove(c);
    }
    if (name.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("יש לקבוע שם לקובץ הנשמר"), vbCritical);
        ui_->TxtName->setFocus();
        return;
    }
    HideConfirmed();
}

}  // namespace zv
