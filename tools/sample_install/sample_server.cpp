#include "sample_install/sample_server.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <future>
#include <stdexcept>
#include <vector>

#include "sample_install/schema_script.h"
#include "sample_install/table_loader.h"
#include "util/path_case.h"

namespace zv {

namespace {

// Building the trigram indexes of a large installation takes most of its time; sessions
// of their own build them side by side.
constexpr int kIndexSessions = 2;

void CreateIndexes(const SampleOptions& options, const QString& database,
                   const QStringList& indexes) {
    std::vector<std::future<void>> sessions;
    for (int s = 0; s < kIndexSessions && s < indexes.size(); ++s) {
        QStringList share;
        for (int i = s; i < indexes.size(); i += kIndexSessions) {
            share.append(indexes[i]);
        }
        sessions.push_back(std::async(std::launch::async, [&options, database, share] {
            ScopedConnection session(options, database);
            ExecOrThrow(session.db(), QStringLiteral("SET maintenance_work_mem = '256MB'"));
            for (const QString& statement : share) {
                ExecOrThrow(session.db(), statement);
            }
        }));
    }
    for (std::future<void>& session : sessions) {
        session.get();
    }
}

// Whether the login exists, and whether it is a superuser.
struct LoginState {
    bool exists = false;
    bool superuser = false;
};

LoginState ExistingLogin(QSqlDatabase& admin, const QString& login) {
    QSqlQuery q(admin);
    q.prepare(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = ?"));
    q.addBindValue(login);
    if (!q.exec()) {
        throw std::runtime_error(q.lastError().text().toStdString());
    }
    return q.next() ? LoginState{true, q.value(0).toBool()} : LoginState{};
}

}  // namespace

QString ServerLogin(const SampleOptions& options) {
    return options.serverLogin.isEmpty()
               ? QStringLiteral("zorvane") + options.volnaGlobNum.toLower()
               : options.serverLogin;
}

const QStringList& ServerDatabaseNames() {
    static const QStringList names{"OFFICE", "MDOCS", "BM", "ZORVA"};
    return names;
}

ScopedConnection::ScopedConnection(const SampleOptions& options, const QString& database)
    : name_(QStringLiteral("zv-sample-") + QUuid::createUuid().toString()),
      db_(ConnectSampleServer(options, database, name_)) {}

ScopedConnection::~ScopedConnection() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

// The server's format() quotes the bound values into the text (%I a name, %L a value), which
// then runs.
void ExecFormatted(QSqlDatabase& db, const QString& pattern, const QVariantList& values) {
    QSqlQuery q(db);
    QStringList arguments;
    for (qsizetype i = 1; i <= values.size(); ++i) {
        arguments.append(QStringLiteral("?::text"));
    }
    q.prepare(QStringLiteral("SELECT format(?, %1)").arg(arguments.join(QLatin1Char(','))));
    q.addBindValue(pattern);
    for (const QVariant& value : values) {
        q.addBindValue(value);
    }
    if (!q.exec() || !q.next()) {
        throw std::runtime_error(q.lastError().text().toStdString());
    }
    ExecOrThrow(db, q.value(0).toString());
}

// Never a superuser, whose password would open every database of the server.
void CreateServerLogin(QSqlDatabase& admin, const SampleOptions& options) {
    const QString login = ServerLogin(options);
    const LoginState state = ExistingLogin(admin, login);
    if (state.superuser) {
        throw std::runtime_error("the server login " + login.toStdString() +
                                 " is a superuser; the installation needs a login of its own");
    }
    if (state.exists && !options.replaceServerDatabases) {
        throw std::runtime_error("the server login " + login.toStdString() + " exists");
    }
    const QVariant password = options.serverLoginPassword.isEmpty()
                                  ? QVariant(QMetaType(QMetaType::QString))
                                  : QVariant(options.serverLoginPassword);
    ExecFormatted(admin,
                  state.exists ? QStringLiteral("ALTER ROLE %I LOGIN PASSWORD %L")
                               : QStringLiteral("CREATE ROLE %I LOGIN PASSWORD %L"),
                  {login, password});
}

void CreateServerDatabase(QSqlDatabase& admin, const SampleOptions& options,
                          const QString& database, const QString& templateDatabase,
                          bool copyFiles) {
    if (options.replaceServerDatabases) {
        ExecFormatted(admin, QStringLiteral("DROP DATABASE IF EXISTS %I WITH (FORCE)"), {database});
    }
    ExecFormatted(admin,
                  copyFiles ? QStringLiteral("CREATE DATABASE %I OWNER %I ENCODING 'UTF8' "
                                             "TEMPLATE %I STRATEGY FILE_COPY")
                            : QStringLiteral("CREATE DATABASE %I OWNER %I ENCODING 'UTF8' "
                                             "TEMPLATE %I"),
                  {database, ServerLogin(options), templateDatabase});
    ExecFormatted(admin, QStringLiteral("REVOKE ALL ON DATABASE %I FROM PUBLIC"), {database});
}

QSqlDatabase ConnectSampleServer(const SampleOptions& options, const QString& database,
                                 const QString& connectionName) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    QString host = options.serverDataSource;
    const int comma = host.lastIndexOf(QLatin1Char(','));
    if (comma >= 0) {
        bool ok = false;
        const int port = host.mid(comma + 1).trimmed().toInt(&ok);
        if (ok) {
            db.setPort(port);
            host = host.left(comma);
        }
    }
    db.setHostName(host.trimmed());
    db.setUserName(options.serverUser);
    db.setPassword(options.serverPassword);
    db.setDatabaseName(database);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db.open()) {
        const QString message = QStringLiteral("cannot connect to %1 on %2: %3")
                                    .arg(database, options.serverDataSource, db.lastError().text());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw std::runtime_error(message.toStdString());
    }
    return db;
}

QStringList ExistingOnServer(const SampleOptions& options) {
    QStringList existing;
    ScopedConnection admin(options, QStringLiteral("postgres"));
    const LoginState login = ExistingLogin(admin.db(), ServerLogin(options));
    if (login.superuser) {
        throw std::runtime_error("the server login " + ServerLogin(options).toStdString() +
                                 " is a superuser; the installation needs a login of its own");
    }
    if (login.exists) {
        existing.append(QStringLiteral("server login ") + ServerLogin(options));
    }
    QSqlQuery q(admin.db());
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    for (const QString& name : ServerDatabaseNames()) {
        q.addBindValue(name + options.volnaGlobNum);
        if (!q.exec()) {
            throw std::runtime_error(q.lastError().text().toStdString());
        }
        if (q.next()) {
            existing.append(QStringLiteral("server database ") + name + options.volnaGlobNum);
        }
        q.finish();
    }
    return existing;
}

void CreateServerDatabases(const SampleOptions& options, const SampleData& data) {
    const QList<SchemaSection> schema = LoadSchema(QStringLiteral("postgres"));
    ScopedConnection admin(options, QStringLiteral("postgres"));
    ExecOrThrow(admin.db(), QStringLiteral("SET client_min_messages = warning"));
    CreateServerLogin(admin.db(), options);
    for (const QString& name : ServerDatabaseNames()) {
        const QString database = name + options.volnaGlobNum;
        CreateServerDatabase(admin.db(), options, database, QStringLiteral("template0"));
        QStringList indexes;
        {
            // The tables are the login's own, as the suite's are its installation's.
            ScopedConnection target(options, database);
            ExecFormatted(target.db(), QStringLiteral("SET ROLE %I"), {ServerLogin(options)});
            indexes = LoadDatabase(target.db(), name, SchemaStatements(schema, name), data);
        }
        CreateIndexes(options, database, indexes);
    }
}

void CreateServerDatabases(const SampleOptions& options) {
    CreateServerDatabases(options, SampleData(options));
}

void WriteServerSettingsFile(const QString& mainPath, const SampleOptions& options) {
    const QString path =
        PathIgnoringCase(QDir(mainPath).filePath(QStringLiteral("Def/MSSQLSetting.INI")));
    const QString provider =
        options.serverOdbcDriver.isEmpty()
            ? QStringLiteral("Provider=PostgreSQL\r\n")
            : QStringLiteral("Provider=MSDASQL\r\nOdbcDriver=%1\r\n").arg(options.serverOdbcDriver);
    const QString text = QStringLiteral(
                             "[MSSQL]\r\n%1DataSource=%2\r\n\r\n"
                             "[000]\r\nUserID=%3\r\nPassWord=%4\r\n")
                             .arg(provider, options.serverDataSource, ServerLogin(options),
                                  options.serverLoginPassword);
    // It holds a password: made anew, readable by its owner alone.
    QFile f(path);
    if ((f.exists() && !f.remove()) ||
        !f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(text.toUtf8()) < 0) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

}  // namespace zv
