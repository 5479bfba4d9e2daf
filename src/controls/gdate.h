#pragma once
// The date box of the add-in's windows: a masked "dd-mm-yyyy" editor (TDBDate1) with a
// drop-down calendar and a small today button (CmdNow). An empty box reads 0. Invalid and
// out-of-range dates are reported in a message box and then offered to the owner through
// InvalidValue / InvalidRange, whose Restore argument decides whether the last accepted date
// comes back.
//
// Connect the signals with by-reference arguments directly (the default for objects of one
// thread) so that a handler's change of KeyAscii or Restore reaches the editor. KeyPress
// comes for printable characters only.

#include <QDate>
#include <QFrame>
#include <QVariant>
#include <cstdint>

class QAbstractButton;

namespace zv {

class DateBox;

class GDate : public QFrame {
    Q_OBJECT

  public:
    // The accepted range of dates.
    static QDate MinDate() { return QDate(1900, 1, 1); }
    static QDate MaxDate() { return QDate(2099, 12, 31); }

    explicit GDate(QWidget* parent = nullptr);
    ~GDate() override;

    // False disables the editor and the today button; True enables both.
    bool Enabled() const;
    void SetEnabled(bool on);
    // The text with its literals ("05-12-2026", "05-1_-____"); "" when nothing is typed.
    QString Text() const;
    // The date as a QDate, or the integer 0 when the box holds no valid date. Setting Null,
    // 0, "" (anything whose text does not start with a non-zero number) clears the box; a
    // QDate, QDateTime, a "dd-mm-yyyy" or ISO text or a day number (days since 30-12-1899)
    // sets it. A value that is no date of the accepted range is error 380.
    QVariant Value() const;
    void SetValue(const QVariant& v);
    // The date, or a null QDate when the box holds none.
    QDate date() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Children, for the owner's keyboard handling and for tests.
    DateBox& TDBDate1() const { return *box_; }
    QAbstractButton& CmdNow() const { return *now_; }

  signals:
    void InvalidInput();
    void InvalidRange(bool& Restore);
    void InvalidValue(bool& Restore);
    void KeyPress(int16_t& KeyAscii);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void LayOut();
    void OnNowClicked(bool checked);
    void ReportInvalid(bool outOfRange);

    DateBox* box_;
    QAbstractButton* now_;
    bool shown_ = false;
};

}  // namespace zv
