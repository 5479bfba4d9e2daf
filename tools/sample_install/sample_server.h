#pragma once
// The server side of a sample installation: the databases OFFICE, MDOCS, BM and ZORVA
// followed by the client number on a PostgreSQL server, and the settings file that points
// the add-in at them.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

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

// On an administrator's connection (admin), creates the installation's login, or gives it
// the options' password where it exists and may be replaced. Throws std::runtime_error, also
// when the login is a superuser.
void CreateServerLogin(QSqlDatabase& admin, const SampleOptions& options);

// On an administrator's connection, creates one database of the installation ("OFFICE23")
// as a copy of templateDatabase ("template0": empty), dropping the one of the same name first
// when the options say so. The login owns it, and only it and the administrators may
// connect. copyFiles: the server copies the template's files between two checkpoints instead
// of logging each block, the quicker on a server with little else to write. Throws
// std::runtime_error.
void CreateServerDatabase(QSqlDatabase& admin, const SampleOptions& options,
                          const QString& database, const QString& templateDatabase,
                          bool copyFiles = false);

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

// A statement with names or values in it that cannot be bound (CREATE ROLE, GRANT): values
// are quoted into the pattern by the server (%I a name, %L a value). Throws
// std::runtime_error.
void ExecFormatted(QSqlDatabase& db, const QString& pattern, const QVariantList& values);

// An open connection to a database of the options' server, removed from Qt's registry when
// it ends. Throws std::runtime_error.
class ScopedConnection {
  public:
    ScopedConnection(const SampleOptions& options, const QString& database);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    QSqlDatabase& db() { return db_; }

  private:
    QString name_;
    QSqlDatabase db_;
};

// An open connection (added under connectionName) to a database of the options' server;
// "postgres" is the maintenance database. Throws std::runtime_error.
QSqlDatabase ConnectSampleServer(const SampleOptions& options, const QString& database,
                                 const QString& connectionName);

}  // namespace zv
