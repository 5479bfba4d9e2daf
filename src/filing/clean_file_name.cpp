#include "filing/clean_file_name.h"

#include "util/state.h"

namespace zv {
namespace {

bool Unreadable(QChar c) {
    const char16_t u = c.unicode();
    return u < 32 || u == 127 || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

}  // namespace

QString CleanFileName(const QString& text) {
    SetBadFileChars(QStringLiteral("/\\:*?\"<>|"));
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (!BadFileChars().contains(c) && !Unreadable(c)) {
            clean += c;
        }
    }
    return clean;
}

QString WithoutUnreadable(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (!Unreadable(c)) {
            clean += c;
        }
    }
    return clean;
}

}  // namespace zv
