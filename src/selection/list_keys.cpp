#include "selection/list_keys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace zv {

ListKeys::ListKeys(QWidget& window, QLineEdit& search, QTableView& grid,
                   std::function<void()> choose)
    : QObject(&window), window_(window), search_(search), grid_(grid), choose_(std::move(choose)) {
    // Tab walking from cell to cell would move the row that is about to be chosen.
    grid_.setTabKeyNavigation(false);
    search_.installEventFilter(this);
    grid_.installEventFilter(this);
    // Keys the controls leave unused reach the window: Escape from any control.
    window_.installEventFilter(this);
}

void ListKeys::EnterGrid() {
    grid_.setFocus(Qt::OtherFocusReason);
    if (!grid_.currentIndex().isValid() && grid_.model()->rowCount() > 0) {
        int column = 0;
        while (column < grid_.model()->columnCount() - 1 && grid_.isColumnHidden(column)) {
            ++column;
        }
        grid_.setCurrentIndex(grid_.model()->index(0, column));
    }
}

bool ListKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) {
        return false;
    }
    if (watched == &search_ && (key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown)) {
        EnterGrid();
        return true;
    }
    if (watched == &grid_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        choose_();
        return true;
    }
    if (watched == &window_ && key->key() == Qt::Key_Escape) {
        window_.close();
        return true;
    }
    return false;
}

}  // namespace zv
