#pragma once
// The server side of a sample installation: the databases OFFICE, MDOCS, BM and ZORVA
// followed by the client number on a PostgreSQL server, and the settings file that points
// the add-in at them.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "sample_install/sample_data.h"
#include "sample_install/sample_options.h"

namespace zv {

// The logical names of the databases that may live on the server.
const QStringList& ServerDatabaseNames();

// The installation's own login on the server ("zorvane23").
QString ServerLogin(const SampleOptions& options);

// What of the installation exists on the options' server already: "server login
// zorvane23", "server database OFFICE23" and the other three. Throws std::runtime_error when
// the server cannot be reached or the login is a superuser.
QStringList ExistingOnServer(const SampleOptions& options);

// Creates the installation's login (or gives it the options' password where it exists and
// may be replaced) and the four databases (quoted upper-case names, "OFFICE23"), dropping
// those of the same names first when the options say so, and loads them with the same rows
// as the file databases. The login owns them and their tables and has no other right on the
// server; only it and the administrators may connect to them. Throws std::runtime_error.
void CreateServerDatabases(const SampleOptions& options, const SampleData& data);
void CreateServerDatabases(const SampleOptions& options);

// MainPath/Def/MSSQLSetting.INI: provider PostgreSQL (or MSDASQL and the options' ODBC
// driver), the data source, and the
// installation's login in the shared section "000"; readable by its owner alone.
void WriteServerSettingsFile(const QString& mainPath, const SampleOptions& options);

// An open connection (added under connectionName) to a database of the options' server;
// "postgres" is the maintenance database. Throws std::runtime_error.
QSqlDatabase ConnectSampleServer(const SampleOptions& options, const QString& database,
                                 const QString& connectionName);

}  // namespace zv
