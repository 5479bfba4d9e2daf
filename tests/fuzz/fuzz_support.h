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

// The first count - 1 lines of the input as UTF-8 text, then the rest (which may hold
// further line breaks) as the last field. Missing fields are empty.
inline QStringList Fields(const uint8_t* data, size_t size, int count) {
    const QByteArray bytes = Bytes(data, size);
    QStringList fields;
    qsizetype from = 0;
    for (int i = 0; i < count - 1; ++i) {
        const qsizetype nl = from <= bytes.size() ? bytes.indexOf('\n', from) : -1;
        const qsizetype end = nl < 0 ? bytes.size() : nl;
        fields << QString::fromUtf8(bytes.mid(from, end - from));
        from = nl < 0 ? bytes.size() + 1 : nl + 1;
    }
    fields << (from <= bytes.size() ? QString::fromUtf8(bytes.mid(from)) : QString());
    return fields;
}

// The bytes after the first count line breaks; none when there are fewer.
inline QByteArray AfterLines(const QByteArray& bytes, int count) {
    qsizetype from = 0;
    for (int line = 0; line < count && from < bytes.size(); ++line) {
        const qsizetype nl = bytes.indexOf('\n', from);
        from = nl < 0 ? bytes.size() : nl + 1;
    }
    return bytes.mid(from);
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
