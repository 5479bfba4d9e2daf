#pragma once
// Text from the suite's Windows side: UTF-8 when it is valid UTF-8, otherwise the Hebrew
// ANSI code page (Windows-1255), in which the byte A5 is "¥".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zv {

QString DecodeUtf8OrWindows1255(const QByteArray& bytes);

// Windows-1255 by the code page's own table, the same on every platform (a Qt without ICU
// has no decoder for it). The bytes the code page leaves undefined read as U+FFFD; a
// character it cannot hold is written as "?", as Windows writes it.
QString DecodeWindows1255(QByteArrayView bytes);
QByteArray EncodeWindows1255(const QString& text);

// A left-to-right run (a date, a path, a number) set apart inside a right-to-left message,
// between the Unicode isolate marks, so that it reads in its own order.
QString Isolated(const QString& ltrRun);

}  // namespace zv
