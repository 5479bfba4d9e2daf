#include "test_server.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <stdexcept>

#include "sample_install/sample_install.h"
#include "sample_install/sample_server.h"
#include "sample_install/table_loader.h"

namespace zv {

namespace {

// The installation whose server databases are the templates for the options' rows: its
// client number is the same for every process of a run and differs for rows that differ (the
// server's rows do not depend on the client number).
SampleOptions TemplateOptions(const SampleOptions& options) {
    const QString rows =
        QStringList{QString::number(options.clients), QString::number(options.lookfor),
                    options.officeCode, options.myUser, options.myUserName}
            .join(QLatin1Char('\n'));
    SampleOptions loaded = options;
    loaded.volnaGlobNum =
        QStringLiteral("template") +
        QString::fromLatin1(
            QCryptographicHash::hash(rows.toUtf8(), QCryptographicHash::Md5).toHex().left(12));
    loaded.serverLogin.clear();
    loaded.serverLoginPassword.clear();
    loaded.replaceServerDatabases = true;
    return loaded;
}

// Loads the template databases unless a process did; the lock keeps two from loading at
// once. They become the administrator's, so that handing their tables to an installation's
// login leaves the templates themselves alone, and take no connections, which would keep
// them from being copied. Marked in one transaction: a load cut short is loaded again.
void MakeTemplates(QSqlDatabase& admin, const SampleOptions& loaded, const SampleData& data) {
    QStringList databases;
    for (const QString& name : ServerDatabaseNames()) {
        databases.append(name + loaded.volnaGlobNum);
    }
    ExecFormatted(admin, QStringLiteral("SELECT pg_advisory_lock(hashtext(%L))"),
                  {loaded.volnaGlobNum});
    QSqlQuery q(admin);
    q.prepare(
        QStringLiteral("SELECT count(*) FROM pg_database "
                       "WHERE datistemplate AND datname = ANY(string_to_array(?, ','))"));
    q.addBindValue(databases.join(QLatin1Char(',')));
    if (!q.exec() || !q.next()) {
        throw std::runtime_error(q.lastError().text().toStdString());
    }
    if (q.value(0).toInt() < databases.size()) {
        CreateServerDatabases(loaded, data);
        ExecOrThrow(admin, QStringLiteral("BEGIN"));
        for (const QString& database : databases) {
            ExecFormatted(admin, QStringLiteral("ALTER DATABASE %I OWNER TO CURRENT_USER"),
                          {database});
            ExecFormatted(
                admin, QStringLiteral("ALTER DATABASE %I IS_TEMPLATE true ALLOW_CONNECTIONS false"),
                {database});
        }
        ExecOrThrow(admin, QStringLiteral("COMMIT"));
    }
    ExecFormatted(admin, QStringLiteral("SELECT pg_advisory_unlock(hashtext(%L))"),
                  {loaded.volnaGlobNum});
}

// The installation's databases copied from the templates, their tables handed to its login.
void CopyServerDatabases(const SampleOptions& options, const SampleData& data) {
    const SampleOptions loaded = TemplateOptions(options);
    ScopedConnection admin(options, QStringLiteral("postgres"));
    ExecOrThrow(admin.db(), QStringLiteral("SET client_min_messages = warning"));
    MakeTemplates(admin.db(), loaded, data);
    CreateServerLogin(admin.db(), options);
    for (const QString& name : ServerDatabaseNames()) {
        const QString database = name + options.volnaGlobNum;
        // A throwaway cluster writes nothing else worth a checkpoint's cost.
        CreateServerDatabase(admin.db(), options, database, name + loaded.volnaGlobNum, true);
        ScopedConnection copy(options, database);
        ExecFormatted(copy.db(), QStringLiteral("REASSIGN OWNED BY %I TO %I"),
                      {ServerLogin(loaded), ServerLogin(options)});
    }
}

}  // namespace

SampleOptions TestServerOptions() {
    static std::atomic<int> installations{0};
    SampleOptions options;
    options.volnaGlobNum = QStringLiteral("%1%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(installations.fetch_add(1) + 1, 2, 10, QLatin1Char('0'));
    const QString host = qEnvironmentVariable("ZV_PG_HOST");
    const QString port = qEnvironmentVariable("ZV_PG_PORT");
    const QString socket = QDir(host).filePath(QStringLiteral(".s.PGSQL.") + port);
    if (host.isEmpty() || port.isEmpty() || !QFileInfo::exists(socket))
        return options;
    // The ODBC runs of the server tests reach the same cluster through this driver.
    if (qEnvironmentVariableIsSet("ZV_PG_ODBC_DRIVER")) {
        options.serverOdbcDriver = qEnvironmentVariable("ZV_PG_ODBC_DRIVER");
        if (!QFileInfo::exists(options.serverOdbcDriver))
            return options;
    }
    options.serverDataSource = host + QLatin1Char(',') + port;
    options.serverUser = qEnvironmentVariable("ZV_PG_USER", QStringLiteral("postgres"));
    // The cluster is thrown away after the tests; a name left from a process of the same
    // number is no one's.
    options.replaceServerDatabases = true;
    return options;
}

void CreateTestInstallation(const QString& dir, const SampleOptions& options) {
    CreateSampleInstallation(dir, options, CopyServerDatabases);
}

}  // namespace zv
