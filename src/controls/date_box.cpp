#include "controls/date_box.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "util/clock.h"

namespace zv {
namespace {

constexpr int kDropWidth = 16;

// The suite's date format: the text of the box, every d, m and y a digit.
const QString kFormat = QStringLiteral("dd-mm-yyyy");
const QString kQtFormat = QStringLiteral("dd-MM-yyyy");
const QString kMask = QStringLiteral("99-99-9999;_");

bool HasDigit(const QString& text) {
    for (const QChar c : text) {
        if (c.isDigit()) {
            return true;
        }
    }
    return false;
}

bool InRange(const QDate& d) {
    return d.isValid() && d >= GDate::MinDate() && d <= GDate::MaxDate();
}

// The digit fields of a format: runs of d, m or y, with their position in the text.
struct Field {
    QChar letter;  // 'd', 'm' or 'y'
    int start;
    int width;
};

QList<Field> FieldsOf(const QString& vbFormat) {
    QList<Field> fields;
    for (int i = 0; i < vbFormat.size(); ++i) {
        const QChar lower = vbFormat.at(i).toLower();
        if (lower != u'd' && lower != u'm' && lower != u'y') {
            continue;
        }
        if (!fields.isEmpty() && fields.last().letter == lower &&
            fields.last().start + fields.last().width == i) {
            ++fields.last().width;
        } else {
            fields.append({lower, i, 1});
        }
    }
    return fields;
}

// Two-digit years as the suite's Windows side reads them: 30 to 99 are 1930 to 1999, 00 to
// 29 are 2000 to 2029.
int FullYear(int twoDigits) {
    return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits;
}

}  // namespace

class DateBox::Editor : public QLineEdit {
  public:
    explicit Editor(DateBox* box) : QLineEdit(box), box_(box) {}

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_F2:
                box_->SetDate({});
                return;
            case Qt::Key_F3:
                box_->SetDate(Today());
                return;
            case Qt::Key_F4:
                box_->PopUp();
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // A good date lets Enter go on to the window's default button.
                if (box_->Check()) {
                    e->ignore();
                } else {
                    e->accept();
                }
                return;
            default:
                break;
        }
        const QString text = e->text();
        if (text.isEmpty() || !text.at(0).isPrint()) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        // A date is typed on the keys' places: the Hebrew layout puts final tsadi on the
        // period key.
        const QChar typed = text.at(0) == QChar(0x05E5) ? QChar(u'.') : text.at(0);
        int16_t ascii = static_cast<int16_t>(typed.unicode());
        emit box_->KeyPress(ascii);
        if (ascii == 0) {
            e->accept();
            return;
        }
        const QChar ch(static_cast<char16_t>(ascii));
        if (ch >= u'0' && ch <= u'9') {
            QKeyEvent digit(e->type(), Qt::Key_0 + (ch.unicode() - u'0'), e->modifiers(),
                            QString(ch));
            QLineEdit::keyPressEvent(&digit);
        } else if (ch == u'-' || ch == u'/' || ch == u'.') {
            box_->JumpToNextField();
        } else {
            emit box_->InvalidInput();
        }
        e->accept();
    }

    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        // After the mouse press that brought the focus has placed the caret.
        QTimer::singleShot(0, this, [this] {
            if (hasFocus()) {
                setSelection(0, static_cast<int>(kFormat.size()));
            }
        });
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        // Opening the calendar or another window is not leaving the box.
        if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason) {
            box_->Check();
        }
    }

  private:
    DateBox* box_;
};

DateBox::DateBox(QWidget* parent)
    : QWidget(parent), edit_(new Editor(this)), drop_(new QToolButton(this)) {
    edit_->setObjectName(QStringLiteral("Edit"));
    // Dates read left to right also in a right-to-left window.
    edit_->setLayoutDirection(Qt::LeftToRight);
    edit_->setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);
    edit_->setInputMask(kMask);
    drop_->setObjectName(QStringLiteral("DropDown"));
    drop_->setArrowType(Qt::DownArrow);
    drop_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);

    connect(drop_, &QToolButton::clicked, this, &DateBox::PopUp);
}

DateBox::~DateBox() = default;

QLineEdit& DateBox::Edit() const {
    return *edit_;
}

QString DateBox::Text() const {
    const QString shown = edit_->displayText();
    return HasDigit(shown) ? shown : QString();
}

QDate DateBox::Parse(const QString& text) const {
    const QDate d = QDate::fromString(text, kQtFormat);
    return InRange(d) ? d : QDate();
}

QString DateBox::Spell(const QDate& d) const {
    return d.toString(kQtFormat);
}

QDate DateBox::CurrentDate() const {
    return Parse(Text());
}

void DateBox::SetDate(const QDate& d) {
    accepted_ = InRange(d) ? d : QDate();
    edit_->setText(accepted_.isValid() ? Spell(accepted_) : QString());
    // Typing starts over at the first digit.
    edit_->setCursorPosition(0);
}

void DateBox::SetLeftReserve(int pixels) {
    leftReserve_ = pixels;
    LayOut();
}

void DateBox::resizeEvent(QResizeEvent*) {
    LayOut();
}

QSize DateBox::sizeHint() const {
    const QSize edit = edit_->sizeHint();
    return QSize(leftReserve_ + edit.width() + kDropWidth, edit.height());
}

// Physical positions: the left reserve stays at the left edge in either direction; the
// drop-down button sits at the reading end of the editor.
void DateBox::LayOut() {
    const int w = width();
    const int h = height();
    int left = leftReserve_;
    int right = w;
    if (layoutDirection() == Qt::RightToLeft) {
        drop_->setGeometry(left, 0, kDropWidth, h);
        left += kDropWidth;
    } else {
        right -= kDropWidth;
        drop_->setGeometry(right, 0, kDropWidth, h);
    }
    edit_->setGeometry(left, 0, qMax(0, right - left), h);
}

// A day or month of one digit gets its leading zero, a year of two digits its century, and a
// missing year is this year's, when the day and the month are there; other texts are left
// as they are.
void DateBox::Complete() {
    QString shown = edit_->displayText();
    if (!HasDigit(shown) || shown.size() != kFormat.size()) {
        return;
    }
    const QChar blank = u'_';
    bool dayAndMonth = true;
    for (const Field& f : FieldsOf(kFormat)) {
        const QString digits = shown.mid(f.start, f.width).remove(blank);
        if (f.letter != u'y') {
            dayAndMonth = dayAndMonth && !digits.isEmpty();
        }
    }
    if (!dayAndMonth) {
        return;
    }
    for (const Field& f : FieldsOf(kFormat)) {
        const QString digits = shown.mid(f.start, f.width).remove(blank);
        QString full = digits;
        if (f.letter == u'y') {
            if (digits.isEmpty()) {
                full = QString::number(Today().year());
            } else if (digits.size() == 2 && f.width == 4) {
                full = QString::number(FullYear(digits.toInt()));
            }
        } else if (digits.size() < f.width) {
            full = digits.rightJustified(f.width, u'0');
        }
        if (full.size() == f.width) {
            shown.replace(f.start, f.width, full);
        }
    }
    if (shown != edit_->displayText()) {
        edit_->setText(shown);
    }
}

bool DateBox::Check() {
    if (checking_) {
        return true;
    }
    Complete();
    const QString text = Text();
    if (text.isEmpty()) {
        accepted_ = QDate();
        return true;
    }
    const QDate d = QDate::fromString(text, kQtFormat);
    if (InRange(d)) {
        accepted_ = d;
        return true;
    }
    checking_ = true;
    emit Invalid(d.isValid());
    checking_ = false;
    return false;
}

void DateBox::Restore() {
    SetDate(accepted_);
}

void DateBox::PopUp() {
    if (!isEnabled()) {
        return;
    }
    if (!popup_) {
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setObjectName(QStringLiteral("Calendar"));
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(0, 0, 0, 0);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setDateRange(GDate::MinDate(), GDate::MaxDate());
        calendar_->setFirstDayOfWeek(Qt::Sunday);
        // Hebrew month and day names, whatever the system's language.
        calendar_->setLocale(QLocale(QLocale::Hebrew, QLocale::Israel));
        layout->addWidget(calendar_);
        auto pick = [this](const QDate& d) {
            popup_->hide();
            SetDate(d);
            edit_->setFocus(Qt::PopupFocusReason);
        };
        connect(calendar_, &QCalendarWidget::clicked, this, pick);
        connect(calendar_, &QCalendarWidget::activated, this, pick);
    }
    const QDate current = CurrentDate();
    calendar_->setSelectedDate(current.isValid() ? current : Today());
    popup_->adjustSize();
    // Below the box, or above it where the work area ends first (a task bar, a small
    // screen); never across the area's sides.
    const QPoint below = mapToGlobal(QPoint(0, height()));
    int x =
        layoutDirection() == Qt::RightToLeft ? below.x() + width() - popup_->width() : below.x();
    int y = below.y();
    if (const QScreen* shown = screen()) {
        const QRect area = shown->availableGeometry();
        if (y + popup_->height() > area.bottom() + 1) {
            y = std::max(area.top(), mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        }
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - popup_->width()));
    }
    popup_->move(x, y);
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

// A separator typed after one digit of a day or month ("5." of "5.12.2026") closes the field
// with a leading zero, as the date is meant, and moves on to the next field.
void DateBox::JumpToNextField() {
    const int from = edit_->cursorPosition();
    for (const Field& f : FieldsOf(kFormat)) {
        const int end = f.start + f.width;
        if (from <= f.start || from > end) {
            // Right after a literal the separator has been passed already.
            continue;
        }
        const QString digits = edit_->displayText().mid(f.start, f.width).remove(u'_');
        if (f.letter != u'y' && !digits.isEmpty() && digits.size() < f.width) {
            edit_->setSelection(f.start, f.width);
            edit_->insert(digits.rightJustified(f.width, u'0'));
        }
        if (end < kFormat.size()) {
            edit_->setCursorPosition(end + 1);
        }
        return;
    }
}

}  // namespace zv
