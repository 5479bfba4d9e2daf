#include "ui/hebrew_field.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "util/keyboard_layout.h"
#include "util/ui.h"

namespace zv {

HebrewField::HebrewField(QWidget& field) : QObject(&field) {
    field.installEventFilter(this);
}

bool HebrewField::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        Report told;
        if (event->type() == QEvent::FocusIn) {
            EnterHebrewField(told);
        } else {
            LeaveHebrewField(told);
        }
        Show(told);
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shortcuts are keys, not text; a key without a physical one was made by a program.
        const bool typesText = !key->text().isEmpty() && key->text().front().isPrint() &&
                               !(key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
        if (typesText && key->nativeScanCode() != 0) {
            const QString text = HebrewTextOfEarlyKey(
                {key->timestamp(), key->nativeScanCode(), key->nativeModifiers()});
            if (!text.isEmpty()) {
                QKeyEvent hebrew(QEvent::KeyPress, Qt::Key_unknown, key->modifiers(), text);
                QCoreApplication::sendEvent(watched, &hebrew);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zv
