#pragma once
// Reads one value of an INI file the way Windows reads suite files: section and key names
// without case, the first match wins, blanks around names and values ignored, surrounding
// quotes removed, values cut at 511 characters. Files are UTF-16 with their byte-order
// mark, UTF-8, or else Windows-1255; lines end in CR LF, LF or CR; a Ctrl-Z is dropped.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "util/report.h"

namespace zv {

// The value, or an empty string when the file, the section or the key is missing.
// Failures are noted in report with the tag "-ReadINI-".
QString ReadINI(const QString& section, const QString& key, const QString& fileName,
                Report& report);

// The sections of an INI file that give key a value, in file order ("" for lines before the
// first section): where a value is that was looked for in another section. None when the
// file cannot be read.
QStringList SectionsWithKey(const QString& key, const QString& fileName);

// The text of a suite file in any of the forms above, without its byte-order mark and
// Ctrl-Z.
QString DecodeProfile(const QByteArray& bytes);

}  // namespace zv
