#pragma once
// The filing request on the command line: mode, path and name joined by "¥".

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace zv {

// The request separator, code 165 of the Windows ANSI code pages.
inline constexpr char16_t kRequestSeparator = u'\u00A5';

// Command-line bytes as text: UTF-8, or Windows-1255 when they are not valid UTF-8.
QString DecodeArgumentText(const QByteArray& bytes);
// The argument text without leading and trailing spaces, split on "¥". The fields
// themselves keep their spaces.
QStringList SplitRequest(const QString& argumentText);
// The fixed request of a development run.
QString DevelopmentRequest();
// What a request files, by its first field: a document or a mail message. Any other number
// shows the dialog and files nothing; it is kept as given, for the failure messages.
enum class RequestMode : int16_t { Document = 1, Mail = 2 };

// The mode field as a 16-bit integer, rounding halves to even; throws VbError 13 for a
// text that is not a number and 6 for one out of range.
RequestMode ReadRequestMode(const QString& field);

}  // namespace zv
