#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

#include "util/hebrew_text.h"
#include "util/ini_reader.h"
#include "util/settings_store.h"

namespace zv {
namespace {

// The store's file as it is on disk. Lines are split on LF bytes, which neither UTF-8 nor
// Windows-1255 uses inside a character, so every line keeps its bytes untouched.
struct StoreText {
    QByteArray bytes;
    bool ansi = false;  // Windows-1255, as a file copied from the suite's side may be
    // Saved as "Unicode" by Notepad: UTF-16 with its byte-order mark. Held here as UTF-8
    // and written back as it came.
    std::optional<QStringConverter::Encoding> utf16;
};

std::optional<QStringConverter::Encoding> Utf16Of(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE")) {
        return QStringConverter::Utf16LE;
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return QStringConverter::Utf16BE;
    }
    return std::nullopt;
}

StoreText Load(const QString& path) {
    QFile file(path);
    StoreText store;
    if (file.open(QIODevice::ReadOnly)) {
        store.bytes = file.readAll();
        store.utf16 = Utf16Of(store.bytes);
        if (store.utf16) {
            store.bytes = DecodeProfile(store.bytes).toUtf8();
            return store;
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder reports errors once its result has been taken.
        const QString decoded = utf8.decode(store.bytes);
        store.ansi = utf8.hasError();
    }
    return store;
}

// The file's bytes in the form the store was loaded from.
QByteArray OnDisk(const StoreText& store, const QByteArray& bytes) {
    if (!store.utf16) {
        return bytes;
    }
    QStringEncoder encoder(*store.utf16, QStringEncoder::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(bytes));
}

QString Decode(const StoreText& store, QByteArrayView line) {
    return store.ansi ? DecodeWindows1255(line) : QString::fromUtf8(line);
}

// One line of the file: where its bytes are, and what it says.
struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;  // before its line break
    QString text;       // without the line break
};

QList<Line> Lines(const StoreText& store) {
    QList<Line> lines;
    // A UTF-8 byte-order mark stays before the first line.
    qsizetype begin = !store.ansi && store.bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (begin < store.bytes.size()) {
        qsizetype next = store.bytes.indexOf('\n', begin);
        next = next < 0 ? store.bytes.size() : next;
        qsizetype end = next;
        if (end > begin && store.bytes[end - 1] == '\r') {
            --end;
        }
        lines.append(
            {begin, end, Decode(store, QByteArrayView(store.bytes).sliced(begin, end - begin))});
        begin = next + 1;
    }
    return lines;
}

// The section a line opens, or a null string when it opens none.
QString SectionOf(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('['))) {
        return {};
    }
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    const QString name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
    return name.isNull() ? QStringLiteral("") : name;
}

bool IsComment(const QString& line) {
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// Where a key is, or where it would go: the line holding it, else the last line of its
// section, else nothing (-1).
struct Place {
    qsizetype keyLine = -1;
    qsizetype sectionEnd = -1;
    qsizetype equals = -1;  // in the key's line
};

Place Find(const QList<Line>& lines, const QString& section, const QString& key) {
    Place place;
    bool inSection = false;
    bool sectionSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& text = lines[i].text;
        const QString opened = SectionOf(text);
        if (!opened.isNull()) {
            if (inSection) {
                break;  // the first section of that name is the store's
            }
            inSection = !sectionSeen && opened.compare(section, Qt::CaseInsensitive) == 0;
            sectionSeen = sectionSeen || inSection;
            if (inSection) {
                place.sectionEnd = i;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (!text.trimmed().isEmpty()) {
            place.sectionEnd = i;
        }
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        if (eq < 0 || IsComment(text)) {
            continue;
        }
        if (text.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            place.keyLine = i;
            place.equals = eq;
            return place;
        }
    }
    return place;
}

QByteArray Encode(const StoreText& store, const QString& text) {
    return store.ansi ? EncodeWindows1255(text) : text.toUtf8();
}

// A file in the code page that cannot hold a new text becomes UTF-8 as a whole.
StoreText Holding(StoreText store, const QString& text) {
    if (store.ansi && DecodeWindows1255(EncodeWindows1255(text)) != text) {
        store.bytes = DecodeWindows1255(store.bytes).toUtf8();
        store.ansi = false;
    }
    return store;
}

// The file with one line replaced or added; every other byte stays as it was.
QByteArray WithValue(const StoreText& loaded, const QString& section, const QString& key,
                     const QString& value) {
    const StoreText store = Holding(loaded, section + key + value);
    const QList<Line> lines = Lines(store);
    const QByteArray eol = store.bytes.contains("\r\n") ? "\r\n" : "\n";
    const Place place = Find(lines, section, key);
    if (place.keyLine >= 0) {
        const Line& line = lines[place.keyLine];
        return store.bytes.left(line.begin) +
               Encode(store, line.text.left(place.equals + 1) + value) + store.bytes.mid(line.end);
    }
    const QByteArray keyLine = Encode(store, key + QLatin1Char('=') + value) + eol;
    if (place.sectionEnd >= 0) {
        // After the section's last line that says something.
        const qsizetype at = store.bytes.indexOf('\n', lines[place.sectionEnd].end);
        if (at >= 0) {
            return QByteArray(store.bytes).insert(at + 1, keyLine);
        }
        return store.bytes + eol + keyLine;
    }
    QByteArray bytes = store.bytes;
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) {
        bytes += eol;
    }
    return bytes + Encode(store, QLatin1Char('[') + section + QLatin1Char(']')) + eol + keyLine;
}

}  // namespace

QString SettingsStoreFile(const QString& app) {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return config + QStringLiteral("/zorvane/") + app.toLower() + QStringLiteral(".ini");
}

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& def) {
    const StoreText store = Load(SettingsStoreFile(app));
    const QList<Line> lines = Lines(store);
    const Place place = Find(lines, section, key);
    if (place.keyLine < 0) {
        return def;
    }
    return lines[place.keyLine].text.mid(place.equals + 1).trimmed();
}

bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value) {
    const QString path = SettingsStoreFile(app);
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return false;
    }
    // A value is one line; the registry's line breaks have no place in this file.
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    QSaveFile file(path);
    const StoreText store = Load(path);
    const QByteArray bytes = OnDisk(store, WithValue(store, section, key, oneLine));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool SettingsStoreExists(const QString& app) {
    return QFileInfo::exists(SettingsStoreFile(app));
}

QString CopySettingsStore(const QString& app, const QString& suffix) {
    const QString copy = SettingsStoreFile(app + QLatin1Char('.') + suffix);
    return QFile::copy(SettingsStoreFile(app), copy) ? copy : QString();
}

}  // namespace zv
