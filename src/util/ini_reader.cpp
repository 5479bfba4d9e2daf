#include "util/ini_reader.h"

#include <QFile>
#include <QStringDecoder>
#include <optional>

#include "util/errors.h"
#include "util/file_utils.h"
#include "util/hebrew_text.h"

namespace zv {
namespace {

// The longest value the suite's reader returns (a 512-character buffer with its NUL).
constexpr qsizetype kMaxValue = 511;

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

// The name of the section a trimmed line opens, if it opens one.
std::optional<QStringView> OpenedSection(QStringView line) {
    if (!line.startsWith(QLatin1Char('['))) {
        return std::nullopt;
    }
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    return line.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

// Where the value of key begins in a trimmed line, or -1 when the line does not set key.
qsizetype ValueStart(QStringView line, const QString& key) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) {
        return -1;
    }
    return eq + 1;
}

QString Lookup(const QString& text, const QString& section, const QString& key) {
    bool inSection = false;
    bool sectionSeen = false;
    for (QStringView line : Lines(text)) {
        line = line.trimmed();
        if (const std::optional<QStringView> name = OpenedSection(line)) {
            if (inSection) {
                return {};  // only the first section of that name counts
            }
            inSection = !sectionSeen && name->compare(section, Qt::CaseInsensitive) == 0;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        const qsizetype start = inSection ? ValueStart(line, key) : -1;
        if (start >= 0) {
            return Unquoted(line.mid(start).trimmed().toString()).left(kMaxValue);
        }
    }
    return {};
}

QByteArray ReadBytes(const QString& fileName) {
    QFile file(DiskPath(fileName));
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw MakeError(err::PermissionDenied);
    }
    return file.readAll();
}

}  // namespace

// Old editors end a file with a Ctrl-Z; it is never part of a value.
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

QString ReadINI(const QString& section, const QString& key, const QString& fileName,
                Report& report) {
    if (section.isEmpty() || key.isEmpty() || fileName.isEmpty()) {
        return {};
    }
    QString value;
    report.Step([](const VbError& e) { return FormatPlain(QStringLiteral("ReadINI"), e); },
                [&] { value = Lookup(DecodeProfile(ReadBytes(fileName)), section, key); });
    return value;
}

QStringList SectionsWithKey(const QString& key, const QString& fileName) {
    QStringList sections;
    QString text;
    try {
        text = DecodeProfile(ReadBytes(fileName));
    } catch (const VbError&) {
        return sections;
    }
    QString section;
    for (QStringView line : Lines(text)) {
        line = line.trimmed();
        if (const std::optional<QStringView> name = OpenedSection(line)) {
            section = name->toString();
            continue;
        }
        const qsizetype start = ValueStart(line, key);
        if (start >= 0 && !line.mid(start).trimmed().isEmpty() &&
            !sections.contains(section, Qt::CaseInsensitive)) {
            sections.append(section);
        }
    }
    return sections;
}

}  // namespace zv
