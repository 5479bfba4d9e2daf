#pragma once
// The keyboard of a list window, so that a choice needs no mouse: Down or Page Down in the
// search box goes into the grid on its current row; in the grid Enter chooses the current
// row and Tab leaves the grid for the next control; Escape anywhere closes the window
// without a choice.

#include <QObject>
#include <functional>

class QLineEdit;
class QTableView;
class QWidget;

namespace zv {

class ListKeys : public QObject {
  public:
    ListKeys(QWidget& window, QLineEdit& search, QTableView& grid, std::function<void()> choose);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void EnterGrid();

    QWidget& window_;
    QLineEdit& search_;
    QTableView& grid_;
    std::function<void()> choose_;
};

}  // namespace zv
