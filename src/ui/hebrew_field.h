#pragma once
// A box that takes Hebrew text: the Hebrew layout is activated when it gets the focus and the
// layout found there is given back when it loses it. The keys a user typed on before the
// switch took effect, right after the key that brought the focus here, count as Hebrew too.

#include <QObject>

class QWidget;

namespace zv {

class HebrewField : public QObject {
  public:
    // Watches field for its whole life; owned by the field.
    explicit HebrewField(QWidget& field);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zv
