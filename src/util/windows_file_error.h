#pragma once
// The runtime's error for a failed Windows file call, for the Windows build's own files.

#include "util/errors.h"

namespace zv {

// As FileSystemError, for a GetLastError code: 76 path not found, 70 permission denied (also
// a file another program holds), 58 file already exists, 61 disk full, 52 a name the file
// system does not take, else 75.
VbError WindowsFileError(unsigned long code);

}  // namespace zv
