#pragma once
// The editor inside GDate: a masked line edit and a drop-down calendar button. It knows the last
// accepted date and checks typed text when the user leaves it or presses Enter; GDate reports what
// it rejects.
//
// Keys: F2 clears, F3 puts today's date, F4 opens the calendar, Enter checks the text
// (and then reaches the window's default button when the text is good).

#include <QDate>
#include <QWidget>
#include <cstdint>

#include "controls/gdate.h"

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace zv {

class DateBox : public QWidget {
    Q_OBJECT

  public:
    explicit DateBox(QWidget* parent = nullptr);
    ~DateBox() override;

    QLineEdit& Edit() const;

    // Text with literals, "" when nothing is typed.
    QString Text() const;
    // The date the text spells when it is a date of the accepted range, else a null date.
    QDate CurrentDate() const;
    // The date a text spells in the format, when it is one of the accepted range.
    QDate Parse(const QString& text) const;
    // Puts a date (null clears) and takes it as accepted.
    void SetDate(const QDate& d);

    // Room kept free at the left edge (for the owner's today button).
    void SetLeftReserve(int pixels);

    // Checks the typed text: an empty box or a date of the accepted range is taken; any
    // other text raises Invalid and is not taken. Returns whether the text was taken. A date
    // typed short is completed first: "5.3" is 05-03 of this year, "5/3/26" 05-03-2026.
    bool Check();
    // Back to the last accepted date.
    void Restore();
    // Opens the drop-down calendar.
    void PopUp();

    QSize sizeHint() const override;

  signals:
    void Invalid(bool outOfRange);
    void InvalidInput();
    void KeyPress(int16_t& KeyAscii);

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void LayOut();
    QString Spell(const QDate& d) const;
    void JumpToNextField();
    void Complete();

    class Editor;
    Editor* edit_;
    QToolButton* drop_;
    QWidget* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    QDate accepted_;
    int leftReserve_ = 0;
    bool checking_ = false;
};

}  // namespace zv
