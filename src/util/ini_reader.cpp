#include "util/ini_reader.h"

#include <QFile>
#include <QStringDecoder>

#include "util/errors.h"
#include "util/file_utils.h"
#include "util/hebrew_text.h"
#include "util/ui.h"

namespace zv {
namespace {

// The longest value the suite's reader returns (a 512-character buffer with its NUL).
constexpr qsizetype kMaxValue = 511;

// A file saved as "Unicode" from Notepad is UTF-16 with its byte-order mark; any other
// file is UTF-8 (with or without its mark) or else the Hebrew ANSI code page. Old editors
// end a file with a Ctrl-Z; it is never part of a value.
QString DecodeProfile(const QByteArray& bytes) {
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        text = QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    } else {
        text = DecodeUtf8OrWindows1255(bytes);
        if (text.startsWith(QChar(0xFEFF))) {
            text.remove(0, 1);
        }
    }
    text.remove(QChar(0x1A));
    return text;
}

QString Unquoted(const QString& value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first) {
            return value.mid(1, value.size() - 2);
        }
    }
    return value;
}

// Lines end in CR LF, LF or a lone CR.
QList<QStringView> Lines(const QString& text) {
    QList<QStringView> lines;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] == QLatin1Char('\r') || all[i] == QLatin1Char('\n')) {
            lines.append(all.mid(start, i - start));
            if (all[i] == QLatin1Char('\r') && i + 1 < all.size() &&
                all[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            start = i + 1;
        }
    }
    lines.append(all.mid(start));
    return lines;
}

QString Lookup(const QString& text, const QString& section, const QString& key) {
    bool inSection = false;
    bool sectionSeen = false;
    for (QStringView line : Lines(text)) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            if (inSection) {
                return {};  // only the first section of that name counts
            }
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QStringView name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = !sectionSeen && name.compare(section, Qt::CaseInsensitive) == 0;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection) {
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) {
            continue;
        }
        return Unquoted(line.mid(eq + 1).trimmed().toString()).left(kMaxValue);
    }
    return {};
}

}  // namespace

QString ReadINI(const QString& section, const QString& key, const QString& fileName) {
    if (section.isEmpty() || key.isEmpty() || fileName.isEmpty()) {
        return {};
    }
    QString value;
    Step([](const VbError& e) { return FormatPlain(QStringLiteral("ReadINI"), e); },
         [&] {
             QFile file(DiskPath(fileName));
             if (!file.exists()) {
                 return;
             }
             if (!file.open(QIODevice::ReadOnly)) {
                 throw MakeError(err::PermissionDenied);
             }
             value = Lookup(DecodeProfile(file.readAll()), section, key);
         });
    return value;
}

}  // namespace zv
