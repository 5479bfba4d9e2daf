#include "util/windows_names.h"

#include <QRegularExpression>

#include "util/hebrew_text.h"

namespace zv {

QString WithoutTrailingBlanksAndDots(const QString& name) {
    qsizetype end = name.size();
    while (end > 0 && (name[end - 1] == QLatin1Char(' ') || name[end - 1] == QLatin1Char('.'))) {
        --end;
    }
    return name.left(end);
}

QString ReservedDeviceName(const QString& name) {
    // Windows looks at the part before the first dot, without the blanks that end it.
    static const QRegularExpression reserved(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9]) *(\\.|$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = reserved.match(name);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString WindowsNameProblem(const QString& name) {
    static const QString kRefused = QStringLiteral(":*?\"<>|");
    for (const QChar c : name) {
        if (kRefused.contains(c)) {
            return QStringLiteral("התו \"%1\"").arg(c);
        }
        if (c.unicode() < 32) {
            return QStringLiteral("תו בקרה");
        }
    }
    if (name != WithoutTrailingBlanksAndDots(name)) {
        return QStringLiteral("רווח או נקודה בסופו");
    }
    const QString device = ReservedDeviceName(name);
    if (!device.isEmpty()) {
        return QStringLiteral("%1 הוא שם שמור של Windows").arg(Isolated(device));
    }
    return {};
}

}  // namespace zv
