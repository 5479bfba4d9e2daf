#pragma once
// Back-end selection: per database of the suite, whether it is a file under MainPath or a
// database on the server, and the server login. Fills Provider, DataSource, UserID,
// PassWord and the flags IsOffice, IsDocs, IsBM, IsZorva of util/state.h.

#include <cstdint>

#include "util/report.h"

namespace zv {

// Module numbers of the databases whose place the MSql row decides.
// Reads the login from MainPath/Def/MSSQLSetting.INI (section MSSQL, with the ODBC driver
// and keywords, then the user's own section, else the shared section "000") and this installation's
// MSql row of MAIN.MDB; a row that puts a database on the server sets its flag. Everything stays on
// the files when neither the row nor the file names a server, or when the row puts every database
// on the files.
//
// Throws SettingsRefusal (startup/settings.h), naming the setting and its file, when the
// settings say "server" and cannot be used: the row puts a database on the server and the
// file is missing or lacks Provider, DataSource or UserID; the file names a data source and
// the row is missing; MAIN.MDB cannot be read. A flag once set stays set. A settings file
// that cannot be read is noted in report.
void GetMSSQLParam(Report& report);

// Connects once to each database the flags put on the server, so that a server that
// cannot be used is known before anything moves. Throws SettingsRefusal naming the host,
// port, database and login tried and the file they are set in (a settings file that cannot
// be read then is noted in report).
void CheckServerDatabases(Report& report);

}  // namespace zv
