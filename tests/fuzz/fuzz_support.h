#pragma once
// What every fuzz driver shares: the split of an input into lines of text so that the corpora
// stay readable. No driver installs a Ui: the code without windows never shows a message, and
// one that tried would abort the run.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace zv::fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The bytes after the first count line breaks; none when there are fewer.
inline QByteArray AfterLines(const QByteArray& bytes, int count) {
    return bytes.split('\n').mid(count).join('\n');
}

// The first count - 1 lines of the input as UTF-8 text, then the rest (which may hold
// further line breaks) as the last field. Missing fields are empty.
inline QStringList Fields(const uint8_t* data, size_t size, int count) {
    const QList<QByteArray> lines = Bytes(data, size).split('\n');
    QStringList fields;
    for (int i = 0; i < count - 1; ++i) {
        fields << QString::fromUtf8(lines.value(i));
    }
    return fields << QString::fromUtf8(lines.mid(count - 1).join('\n'));
}

// A folder for the files a driver writes, removed when the process exits.
inline QTemporaryDir& Scratch() {
    static QTemporaryDir dir;
    return dir;
}

// A broken property: print what broke and let libFuzzer keep the input.
[[noreturn]] inline void Fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "property broken: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

}  // namespace zv::fuzz
