#include "data/connection_string.h"

#include <QHash>
#include <QRegularExpression>

#include "data/data_errors.h"
#include "util/state.h"

namespace zv {

QString QuoteConnectionValue(const QString& value) {
    // Unquoted values lose the blanks around them when read back.
    const bool needs = value.contains(QLatin1Char(';')) || value.startsWith(QLatin1Char('"')) ||
                       value.startsWith(QLatin1Char('\'')) || value != value.trimmed();
    if (!needs) {
        return value;
    }
    const QChar dq('"');
    const QChar sq('\'');
    if (!value.contains(dq)) {
        return dq + value + dq;
    }
    if (!value.contains(sq)) {
        return sq + value + sq;
    }
    QString doubled = value;
    doubled.replace(dq, QStringLiteral("\"\""));
    return dq + doubled + dq;
}

QString GetConnectionByDbName(const QString& dbName) {
    QString s = QStringLiteral("Provider=") + QuoteConnectionValue(Provider()) + QLatin1Char(';');
    s += QStringLiteral("Data Source=") + QuoteConnectionValue(DataSource()) + QLatin1Char(';');
    s += QStringLiteral("Initial Catalog=") + QuoteConnectionValue(dbName + VolnaGlobNum()) +
         QLatin1Char(';');
    s += QStringLiteral("MARS Connection=True;");
    s += QStringLiteral("Connect Timeout=30;");
    s += QStringLiteral("DataTypeCompatibility=80;");
    s += QStringLiteral("User ID=") + QuoteConnectionValue(UserID()) + QLatin1Char(';');
    if (!PassWord().isEmpty()) {
        s += QStringLiteral("Password=") + QuoteConnectionValue(PassWord()) + QLatin1Char(';');
    }
    return s;
}

QString OdbcDriverName() {
    const QString configured = qEnvironmentVariable("ZORVANE_ODBC_DRIVER").trimmed();
    if (!configured.isEmpty()) {
        return configured;
    }
    if (!OdbcDriver().trimmed().isEmpty()) {
        return OdbcDriver().trimmed();
    }
    return QStringLiteral(ZV_DEFAULT_ODBC_DRIVER);
}

namespace {

// Keys (lower case) to values; a quoted value loses its quotes, doubled quotes inside
// stand for one. Later duplicates of a key are ignored, as OLE DB does.
QHash<QString, QString> SplitPairs(const QString& s) {
    QHash<QString, QString> pairs;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        if (eq < 0) {
            break;
        }
        const QString key = s.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        while (i < n && s.at(i) == QLatin1Char(' ')) {
            ++i;
        }
        QString value;
        if (i < n && (s.at(i) == QLatin1Char('"') || s.at(i) == QLatin1Char('\''))) {
            const QChar quote = s.at(i++);
            while (i < n) {
                if (s.at(i) == quote) {
                    if (i + 1 < n && s.at(i + 1) == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s.at(i++);
            }
            const qsizetype semi = s.indexOf(QLatin1Char(';'), i);
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = s.indexOf(QLatin1Char(';'), i);
            const qsizetype end = semi < 0 ? n : semi;
            value = s.mid(i, end - i).trimmed();
            i = end + 1;
        }
        if (!key.isEmpty() && !pairs.contains(key)) {
            pairs.insert(key, value);
        }
    }
    return pairs;
}

// An ODBC value in braces, "}" doubled: it may then hold ";", "=", blanks and braces.
QString OdbcBraced(const QString& value) {
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

// ODBC values holding separators, braces or outer blanks go in braces, with "}" doubled.
QString OdbcValue(const QString& v) {
    static const QRegularExpression special(QStringLiteral("[;{}=]"));
    if (!v.contains(special) && v.trimmed() == v) {
        return v;
    }
    return OdbcBraced(v);
}

// "host", "host,port" or a socket folder, optionally followed by ",port".
void SplitDataSource(const QString& dataSource, ServerConnectionParams& p) {
    static const QRegularExpression withPort(QStringLiteral("^(.*),\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch m = withPort.match(dataSource);
    if (m.hasMatch()) {
        p.host = m.captured(1).trimmed();
        p.port = m.captured(2).toInt();
    } else {
        p.host = dataSource.trimmed();
    }
}

// The OLE DB providers of SQL Server, and the one of any ODBC driver.
bool IsOdbcProvider(const QString& provider) {
    const QString p = provider.trimmed().toUpper();
    return p == QLatin1String("SQLOLEDB") || p.startsWith(QLatin1String("SQLOLEDB.")) ||
           p.startsWith(QLatin1String("SQLNCLI")) || p.startsWith(QLatin1String("MSOLEDBSQL")) ||
           p == QLatin1String("MSDASQL") || p.startsWith(QLatin1String("MSDASQL."));
}

// Microsoft's drivers read "host,port" and know MARS; FreeTDS and psqlODBC take the port
// as a keyword of its own.
bool IsMicrosoftDriver(const QString& driver) {
    return driver.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive);
}

}  // namespace

ServerConnectionParams ParseConnectionString(const QString& connectionString) {
    const QHash<QString, QString> pairs = SplitPairs(connectionString);
    ServerConnectionParams p;
    const QString provider = pairs.value(QStringLiteral("provider"));
    SplitDataSource(pairs.value(QStringLiteral("data source")), p);
    p.database = pairs.value(QStringLiteral("initial catalog"));
    p.user = pairs.value(QStringLiteral("user id"));
    p.password = pairs.value(QStringLiteral("password"));
    bool ok = false;
    const int timeout = pairs.value(QStringLiteral("connect timeout")).toInt(&ok);
    if (ok && timeout >= 0) {
        p.connectTimeout = timeout;
    }
    if (provider.trimmed().compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        p.driver = QStringLiteral("QPSQL");
        return p;
    }
    if (!IsOdbcProvider(provider)) {
        throw VbError(err::AdoProviderNotFound,
                      QStringLiteral("Provider cannot be found. It may not be properly "
                                     "installed. (%1)")
                          .arg(provider));
    }
    p.driver = QStringLiteral("QODBC");
    const QString driver = OdbcDriverName();
    QString odbc = QStringLiteral("DRIVER=") + OdbcBraced(driver) + QLatin1Char(';');
    if (IsMicrosoftDriver(driver)) {
        const QString server =
            p.port > 0 ? p.host + QLatin1Char(',') + QString::number(p.port) : p.host;
        odbc += QStringLiteral("SERVER=") + OdbcValue(server) + QLatin1Char(';');
        if (pairs.value(QStringLiteral("mars connection"))
                .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            odbc += QStringLiteral("MARS_Connection=yes;");
        }
    } else {
        odbc += QStringLiteral("SERVER=") + OdbcValue(p.host) + QLatin1Char(';');
        if (p.port > 0) {
            odbc += QStringLiteral("PORT=") + QString::number(p.port) + QLatin1Char(';');
        }
    }
    // The database is named here, so that no USE is needed (Azure SQL Database refuses it).
    odbc += QStringLiteral("DATABASE=") + OdbcValue(p.database) + QLatin1Char(';');
    odbc += QStringLiteral("UID=") + OdbcValue(p.user) + QLatin1Char(';');
    odbc += QStringLiteral("PWD=") + OdbcValue(p.password) + QLatin1Char(';');
    // The installation's own keywords come last, as written (ODBC syntax).
    QString extra = OdbcKeywords().trimmed();
    while (extra.startsWith(QLatin1Char(';'))) {
        extra.remove(0, 1);
    }
    if (!extra.isEmpty()) {
        odbc += extra.endsWith(QLatin1Char(';')) ? extra : extra + QLatin1Char(';');
    }
    p.odbcConnectionString = odbc;
    return p;
}

}  // namespace zv
