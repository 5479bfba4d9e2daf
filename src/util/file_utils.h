#pragma once
// File and folder helpers shared by the whole add-in. Paths may use "\" or "/" as the
// separator; both reach the same file on disk.

#include <QString>
#include <initializer_list>

#include "util/errors.h"
#include "util/report.h"

namespace zv {

// The path as the file system of this platform spells it ("\" and "/" both accepted).
QString DiskPath(const QString& path);

// The position of the last folder separator ("\" or "/"); -1 when there is none.
qsizetype LastSeparator(const QString& path);

// folder with each name joined on, by the separator folder already has (else the system's),
// so that a path is spelled with one; none doubled where folder ends with one. An empty last
// name leaves the path ending in a separator.
QString JoinPath(const QString& folder, std::initializer_list<QString> names);

// Whether a file (or, for a path with "?" or "*", any file matching the pattern) exists.
bool IsFileExist(const QString& path);

// Deletes a file, read-only or not; true when it is gone (or was never there). Failures other
// than a denied permission are noted in report.
bool ForceRemoveFile(const QString& path, Report& report);

// Whether a folder exists.
bool IsFolderExist(const QString& path);

// The runtime's error for a failed file-system call with this errno value (76 path not
// found, 70 permission denied, 58 file already exists, 61 disk full, 52 a name the file
// system does not take, else 75).
VbError FileSystemError(int code);

// Creates one folder whose parent exists (an existing folder is fine); throws the
// runtime's VbError (76 path not found, 70 permission denied, ...) when it cannot.
void MakeFolder(const QString& path);

// Creates a folder with every missing parent, one level at a time. The server part of a
// network path ("\\server\share\...") is never created. Returns whether the folder exists
// at the end; a level that cannot be created is noted in report and the next one is tried.
bool BuildDirTree(const QString& path, Report& report);

}  // namespace zv
