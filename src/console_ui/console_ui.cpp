#include "console_ui/console_ui.h"

#include <QCoreApplication>
#include <cstdio>

#include "util/errors.h"

namespace zv {

int ConsoleUi::MsgBox(const QString& text, int style, const QString&) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
    return DefaultAnswer(style);
}

void ConsoleUi::ShowModal(QWidget&) {
    // The code of a run without windows links no window library, so no window reaches here;
    // should one, it is a failure of the request, not a window nobody sees.
    throw VbError(5, QStringLiteral("No window can be shown in a run without windows"),
                  QStringLiteral("ShowModal"));
}

void ConsoleUi::DoEvents() {
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
    }
}

}  // namespace zv
