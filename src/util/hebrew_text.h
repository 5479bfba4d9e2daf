#pragma once
// Text from the suite's Windows side: UTF-8 when it is valid UTF-8, otherwise the Hebrew
// ANSI code page (Windows-1255), in which the byte A5 is "¥".

#include <QByteArray>
#include <QString>

namespace zv {

QString DecodeUtf8OrWindows1255(const QByteArray& bytes);

// A left-to-right run (a date, a path, a number) set apart inside a right-to-left message,
// between the Unicode isolate marks, so that it reads in its own order.
QString Isolated(const QString& ltrRun);

}  // namespace zv
