// The settings store on a file of arbitrary bytes. Input: the section on the first line,
// the key on the second, the value on the third, the file's bytes after that.

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

#include "fuzz_support.h"
#include "util/settings_store.h"

namespace {

// A name as the add-in passes them: printable, no blanks, nothing the file's syntax uses.
bool PlainName(const QString& name) {
    return !name.isEmpty() && std::none_of(name.begin(), name.end(), [](QChar c) {
        return QStringView(u"[]=;#").contains(c) || c.isSpace() || !c.isPrint();
    });
}

bool IsUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return !utf8.hasError();
}

// A file Notepad saved as "Unicode" keeps its lines in characters, not bytes: a 0x0A byte
// inside a character is no line break. Nothing when the file has no UTF-16 mark; empty when
// it has one but is no text Notepad saved, which cannot be kept as it was.
std::optional<QString> Utf16Text(const QByteArray& bytes) {
    const bool little = bytes.startsWith("\xFF\xFE");
    if (!little && !bytes.startsWith("\xFE\xFF")) {
        return std::nullopt;
    }
    QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes.mid(2));
    // Notepad writes no NUL character; a file with one is no text it saved.
    return decoder.hasError() || !text.isValidUtf16() || text.contains(QChar(0)) ? QString() : text;
}

// Whether what differs between the two, past their common start and end, spans a line break.
template <typename Text>
bool MoreThanOneLineChanged(const Text& before, const Text& after) {
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    return before.mid(prefix, before.size() - prefix - suffix).contains('\n');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!zv::fuzz::Scratch().isValid()) {
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", zv::fuzz::Scratch().path().toUtf8());
    return QDir().mkpath(zv::fuzz::Scratch().filePath(QStringLiteral("zorvane"))) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList fields = zv::fuzz::Fields(data, size, 4);
    const QByteArray before = zv::fuzz::AfterLines(zv::fuzz::Bytes(data, size), 3);
    const QString& section = fields.at(0);
    const QString& key = fields.at(1);
    const QString value = fields.at(2).trimmed();
    // Values are typed or made by the add-in: no control characters.
    if (!PlainName(section) || !PlainName(key) ||
        std::any_of(value.begin(), value.end(), [](QChar c) { return !c.isPrint(); })) {
        return 0;
    }

    const QString path = zv::SettingsStoreFile(QStringLiteral("Fuzz"));
    QFile::remove(path);
    if (!before.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(before) != before.size()) {
            zv::fuzz::Fail("the scratch file is written", path);
        }
    }
    (void)zv::GetSetting(QStringLiteral("Fuzz"), section, key);
    if (!zv::SaveSetting(QStringLiteral("Fuzz"), section, key, value)) {
        zv::fuzz::Fail("the value is saved", path);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        zv::fuzz::Fail("the file is read back", path);
    }
    const QByteArray after = file.readAll();

    // Unless a file in the Hebrew code page had to become UTF-8 for the value, every byte
    // outside one line is kept, and the value reads back as saved.
    const QString added = section + key + value;
    if (!IsUtf8(before) &&
        std::any_of(added.begin(), added.end(), [](QChar c) { return c.unicode() >= 0x80; })) {
        return 0;
    }
    const std::optional<QString> unicode = Utf16Text(before);
    if (unicode && unicode->isEmpty()) {
        return 0;
    }
    if (unicode ? MoreThanOneLineChanged(*unicode, Utf16Text(after).value_or(QString()))
                : MoreThanOneLineChanged(before, after)) {
        zv::fuzz::Fail("a save changes one line only", QString::fromLatin1(after.toHex(' ')));
    }
    if (IsUtf8(after) == IsUtf8(before) &&
        zv::GetSetting(QStringLiteral("Fuzz"), section, key) != value) {
        zv::fuzz::Fail("the value reads back as saved", value);
    }
    return 0;
}
