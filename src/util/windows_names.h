#pragma once
// The rules Windows puts on names of files and folders, kept on every platform: archives
// live on Windows shares and disks, and a name Windows cannot open can be neither opened
// nor deleted by the suite's other users.

#include <QString>

namespace zv {

// name without the blanks and dots at its end, which Windows drops when it stores a name.
QString WithoutTrailingBlanksAndDots(const QString& name);

// The device name that name stands for on Windows (CON, PRN, AUX, NUL, COM1 to COM9, LPT1
// to LPT9, in any case, with or without an extension), as written in name; empty for any
// other name.
QString ReservedDeviceName(const QString& name);

// Why Windows cannot have a folder or file of this name, in Hebrew ("התו \":\""); empty when
// it can. "/" and "\" are separators, not part of a name.
QString WindowsNameProblem(const QString& name);

}  // namespace zv
