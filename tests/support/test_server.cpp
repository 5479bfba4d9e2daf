#include "test_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <atomic>

namespace zv {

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

bool ServerTestsRequired() {
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

}  // namespace zv
