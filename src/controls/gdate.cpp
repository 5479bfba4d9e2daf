#include "controls/gdate.h"

#include <QPushButton>
#include <QResizeEvent>
#include <cmath>

#include "controls/date_box.h"
#include "controls/twips.h"
#include "data/jet_functions.h"
#include "ui/font_fix.h"
#include "util/clock.h"
#include "util/errors.h"
#include "util/hebrew_text.h"
#include "util/ui.h"

namespace zv {
namespace {

constexpr long kInvalidPropertyValue = 380;

// Where the today button goes inside a box of the given inner height, in twips.
QRect NowButtonTwips(int innerHeightTwips) {
    const int height = innerHeightTwips > 60 ? innerHeightTwips - 30 : 60;
    return QRect(30, 15, 285, height);
}

// Day numbers count from the platform's zero date.
QDate FromDayNumber(double n) {
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(n)));
}

bool IsNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

}  // namespace

GDate::GDate(QWidget* parent) : QFrame(parent), box_(new DateBox(this)) {
    auto* now = new QPushButton(this);
    now_ = now;
    box_->setObjectName(QStringLiteral("TDBDate1"));
    now->setObjectName(QStringLiteral("CmdNow"));
    // Pressed, it resets itself and puts today's date: a button that never stays down.
    now->setCheckable(true);
    now->setFocusPolicy(Qt::NoFocus);
    now->setToolTip(QStringLiteral("הצב תאריך היום"));
    now->setText(QStringLiteral("ה"));
    QFont nowFont = now->font();
    nowFont.setFamily(QStringLiteral("Microsoft Sans Serif"));
    now->setFont(nowFont);
    setFocusProxy(box_);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    box_->SetDate({});

    connect(box_, &DateBox::Invalid, this, &GDate::ReportInvalid);
    connect(box_, &DateBox::InvalidInput, this, &GDate::InvalidInput);
    connect(box_, &DateBox::KeyPress, this, &GDate::KeyPress);
    connect(now_, &QAbstractButton::clicked, this, &GDate::OnNowClicked);
    LayOut();
}

GDate::~GDate() = default;

bool GDate::Enabled() const {
    return box_->isEnabledTo(this);
}

void GDate::SetEnabled(bool on) {
    box_->setEnabled(on);
    now_->setEnabled(on);
}

QString GDate::Text() const {
    return box_->Text();
}

QVariant GDate::Value() const {
    const QDate d = box_->CurrentDate();
    return d.isValid() ? QVariant(d) : QVariant(0);
}

void GDate::SetValue(const QVariant& v) {
    if (v.isNull() || JetVal(v.toString()) == 0) {
        box_->SetDate({});
    } else {
        QDate d;
        if (v.typeId() == QMetaType::QDate) {
            d = v.toDate();
        } else if (v.typeId() == QMetaType::QDateTime) {
            d = v.toDateTime().date();
        } else if (IsNumber(v)) {
            d = FromDayNumber(v.toDouble());
        } else {
            const QString text = v.toString().trimmed();
            d = box_->Parse(text);
            if (!d.isValid()) {
                d = QDate::fromString(text.left(10), Qt::ISODate);
            }
        }
        if (!d.isValid() || d < MinDate() || d > MaxDate()) {
            throw VbError(kInvalidPropertyValue, QStringLiteral("Invalid property value"),
                          objectName());
        }
        box_->SetDate(d);
    }
}

QDate GDate::date() const {
    return box_->CurrentDate();
}

QSize GDate::sizeHint() const {
    const QMargins m = contentsMargins();
    return box_->sizeHint().grownBy(m);
}

QSize GDate::minimumSizeHint() const {
    return sizeHint();
}

void GDate::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    LayOut();
}

// The children get the window font fix once they are about to be seen.
void GDate::showEvent(QShowEvent* e) {
    QFrame::showEvent(e);
    if (shown_) {
        return;
    }
    shown_ = true;
    FixControlCharset(*box_);
    FixControlCharset(*now_);
}

void GDate::LayOut() {
    const QRect inner = contentsRect();
    box_->setGeometry(inner);
    const QRect t = NowButtonTwips(PixelsToTwips(inner.height()));
    now_->setGeometry(inner.x() + TwipsToPixels(t.x()), inner.y() + TwipsToPixels(t.y()),
                      TwipsToPixels(t.width()), TwipsToPixels(t.height()));
    now_->raise();
    box_->SetLeftReserve(now_->geometry().right() - inner.x() + 1);
}

void GDate::OnNowClicked(bool checked) {
    if (!checked) {
        return;
    }
    now_->setChecked(false);
    box_->SetDate(Today());
}

void GDate::ReportInvalid(bool outOfRange) {
    const QString text = box_->Text();
    bool restore = true;
    if (outOfRange) {
        MsgBox(QStringLiteral("קליטה של ערך מחוץ לטווח התאריכים ") +
                   Isolated(QStringLiteral("01-01-1900 >-< 31-12-2099")) + QStringLiteral(" ") +
                   QStringLiteral("\r\n") + QStringLiteral("נעשה נסיון לקלוט תאריך : ") +
                   Isolated(text),
               vbExclamation, AppTitle());
        emit InvalidRange(restore);
    } else {
        MsgBox(QStringLiteral("קליטה של ערך לא חוקי לתאריך : ") + Isolated(text), vbExclamation,
               AppTitle());
        emit InvalidValue(restore);
    }
    if (restore) {
        box_->Restore();
    }
}

}  // namespace zv
