#include "data/database.h"

#include <sqlite3.h>

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QUrl>

#include "data/connection.h"
#include "data/connection_string.h"
#include "data/jet_functions.h"
#include "data/recordset.h"
#include "util/path_case.h"
#include "util/state.h"

namespace zv {
namespace {

// Every open gets a connection name of its own.
QString NewConnectionName(const char* kind) {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("zv-%1-%2").arg(QLatin1String(kind)).arg(++counter);
}

VbError MissingFile(const QString& path) {
    return VbError(err::JetCannotOpen,
                   QStringLiteral("Could not find file '%1'.").arg(QDir::toNativeSeparators(path)));
}

}  // namespace

QString SuitePasswordConnect() {
    return QStringLiteral(";pwd=k5093817;");
}

Database::Database(DbKind kind, std::shared_ptr<Connection> connection)
    : kind_(kind), connectionName_(connection->Name()), connection_(std::move(connection)) {}

Database::~Database() {
    Rollback();
}

std::unique_ptr<Database> Database::OpenFile(const QString& file, const QString& connect) {
    Q_UNUSED(connect);  // SQLite files carry no password.
    QString relative = file;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = PathIgnoringCase(MainPath() + relative);
    if (!QFileInfo(path).isFile()) {
        throw MissingFile(path);
    }
    const QString name = NewConnectionName("file");
    auto connection = std::make_shared<Connection>(name, Engine::Sqlite);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // mode=rw: a file removed since the check above is an error, not a new empty database.
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kFileBusyTimeoutMs));
    if (!db.open()) {
        if (!QFileInfo(path).isFile()) {
            throw MissingFile(path);
        }
        throw EngineError(Engine::Sqlite, db.lastError());
    }
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        throw VbError(err::JetGeneric, QStringLiteral("The SQLite driver gave no handle."));
    }
    sqlite3* h = *static_cast<sqlite3* const*>(handle.data());
    if (RegisterJetFunctions(h) != SQLITE_OK) {
        throw VbError(err::JetGeneric, QString::fromUtf8(sqlite3_errmsg(h)));
    }
    return std::unique_ptr<Database>(new Database(DbKind::File, std::move(connection)));
}

std::unique_ptr<Database> Database::OpenConnectionString(const QString& connectionString) {
    const ServerConnectionParams p = ParseConnectionString(connectionString);
    const bool postgres = p.driver == QLatin1String("QPSQL");
    const QString name = NewConnectionName("server");
    auto connection =
        std::make_shared<Connection>(name, postgres ? Engine::Postgres : Engine::SqlServer);
    QSqlDatabase db = QSqlDatabase::addDatabase(p.driver, name);
    if (postgres) {
        db.setHostName(p.host);
        if (p.port > 0) {
            db.setPort(p.port);
        }
        db.setDatabaseName(p.database);
        db.setUserName(p.user);
        db.setPassword(p.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(p.connectTimeout));
    } else {
        db.setDatabaseName(p.odbcConnectionString);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(p.connectTimeout));
    }
    if (!db.isValid()) {
        throw VbError(err::AdoProviderNotFound,
                      QStringLiteral("The Qt SQL driver %1 is not installed.").arg(p.driver));
    }
    if (!db.open()) {
        const QSqlError e = db.lastError();
        throw VbError(err::ServerGeneric,
                      e.databaseText().isEmpty() ? e.driverText() : e.databaseText());
    }
    // The texts follow the server that the ODBC driver reached (SQL_DBMS_NAME), whatever
    // the provider's name promised.
    if (!postgres && db.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
        connection->SetEngine(Engine::Postgres);
    }
    return std::unique_ptr<Database>(new Database(DbKind::Server, std::move(connection)));
}

std::unique_ptr<Database> Database::OpenServer(const QString& name) {
    auto db = OpenConnectionString(GetConnectionByDbName(name));
    // The connection string names the database; nothing is sent to change it (SQL Server's
    // USE is refused by Azure SQL Database), but a driver that went elsewhere is caught.
    const QString wanted = name + VolnaGlobNum();
    QSqlQuery q = db->Query(db->IsPostgres() ? QStringLiteral("SELECT current_database()")
                                             : QStringLiteral("SELECT DB_NAME()"));
    const QString reached = q.next() ? q.value(0).toString() : QString();
    q.finish();
    if (reached.compare(wanted, Qt::CaseInsensitive) != 0) {
        throw VbError(
            err::ServerCommand,
            QStringLiteral("The connection reached database '%1', not '%2'.").arg(reached, wanted));
    }
    return db;
}

std::unique_ptr<Database> Database::Open(const QString& name, bool onServer) {
    if (onServer) {
        return OpenServer(name);
    }
    const bool withPassword = name.compare(QLatin1String("MADAD"), Qt::CaseInsensitive) == 0 ||
                              name.compare(QLatin1String("MAIN"), Qt::CaseInsensitive) == 0;
    return OpenFile(QStringLiteral("\\") + name + QStringLiteral(".MDB"),
                    withPassword ? SuitePasswordConnect() : QString());
}

bool Database::IsPostgres() const {
    return connection_ && connection_->GetEngine() == Engine::Postgres;
}

void Database::Execute(const QString& sql, const QVariantList& values) {
    Query(sql, values);
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& sql, int type,
                                                   const QVariantList& values) {
    if (!connection_) {
        throw DataError(err::AdoObjectClosed);
    }
    return Recordset::OpenOn(connection_, kind_, sql, type, values);
}

QSqlQuery Database::Query(const QString& sql, const QVariantList& values) {
    if (!connection_) {
        throw DataError(err::AdoObjectClosed);
    }
    return connection_->Run(connection_->EngineSql(sql), values);
}

void Database::BeginTrans() {
    if (!connection_) {
        throw DataError(err::AdoObjectClosed);
    }
    connection_->Begin();
}

void Database::CommitTrans() {
    if (!connection_) {
        throw DataError(err::AdoObjectClosed);
    }
    connection_->Commit();
}

void Database::Rollback() {
    if (connection_) {
        connection_->Rollback();
    }
}

bool Database::TryPart(const std::function<void()>& part) {
    if (!connection_) {
        throw DataError(err::AdoObjectClosed);
    }
    return connection_->RunPart(part);
}

void Database::LockName(const QString& name) {
    if (!connection_) {
        throw DataError(err::AdoObjectClosed);
    }
    // A digest keeps any name within the lock's limits (a number; 255 characters).
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    switch (connection_->GetEngine()) {
        case Engine::Sqlite:
            return;
        case Engine::Postgres: {
            qint64 key = 0;
            for (int i = 0; i < 8; ++i) {
                key = (key << 8) | static_cast<unsigned char>(digest[i]);
            }
            connection_->Run(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {key});
            return;
        }
        case Engine::SqlServer:
            connection_->Run(
                QStringLiteral("SET NOCOUNT ON; DECLARE @r int; EXEC @r = sp_getapplock "
                               "@Resource = ?, @LockMode = 'Exclusive', @LockOwner = "
                               "'Transaction'; IF @r < 0 RAISERROR('lock refused', 16, 1);"),
                {QString::fromLatin1(digest.toHex())});
            return;
    }
}

QString Database::EngineSql(const QString& sql) const {
    return connection_ ? connection_->EngineSql(sql) : sql;
}

QSqlDatabase Database::Handle() const {
    return connection_ ? connection_->Db() : QSqlDatabase();
}

void Database::Close() {
    if (!connection_) {
        throw DataError(err::AdoObjectClosed);
    }
    Rollback();
    connection_.reset();
}

void GClose(std::unique_ptr<Database>& db) {
    try {
        if (db) {
            db->Close();
        }
    } catch (...) {
        // Closing what is already closed is no failure worth reporting.
    }
    db.reset();
}

void GClose(std::unique_ptr<Recordset>& rs) {
    try {
        if (rs) {
            rs->Close();
        }
    } catch (...) {
        // As above.
    }
    rs.reset();
}

}  // namespace zv
