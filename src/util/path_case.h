#pragma once
// Names of an installation as Windows finds them: without case. An installation copied
// from a Windows server may hold ZORVANE.EXE, Def/MSSQLSetting.ini or mdocs.mdb where the
// add-in asks for Zorvane.Exe, Def/MSSQLSetting.INI and MDOCS.MDB.

#include <QString>

namespace zv {

// The path of the file or folder that path names when case is ignored: path itself when
// it exists as spelled; otherwise, folder by folder, the entry whose name differs only in
// case wherever the exact name is missing (in the disk's spelling, "/" or "\" as the
// platform has it). From the first level that has no such entry on, the names are kept as
// written: what is made there then lands in the folders that exist.
QString PathIgnoringCase(const QString& path);

}  // namespace zv
