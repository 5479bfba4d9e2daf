// The server connection string, its mapping onto Qt drivers, and what the suite's T-SQL
// texts and bound dates become for PostgreSQL and SQL Server.
#include <QtTest>

#include "data/connection.h"
#include "data/connection_string.h"
#include "data/pg_dialect.h"
#include "data/sqlserver_dialect.h"
#include "error_of.h"
#include "util/state.h"

using namespace zv;

using namespace Qt::Literals::StringLiterals;

namespace {

QString ConnectionOf(const QString& provider, const QString& dataSource, const QString& user,
                     const QString& password) {
    SetProvider(provider);
    SetDataSource(dataSource);
    SetUserID(user);
    SetPassWord(password);
    SetVolnaGlobNum(u"23"_s);
    return GetConnectionByDbName(u"ZORVA"_s);
}

}  // namespace

class TestConnectionString : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Written from the settings and read back: a value is quoted when it holds ";", begins
    // with a quote or has blanks around it, in the quotes it does not hold (double ones
    // doubled when it holds both); no Password pair when there is none. The PostgreSQL
    // driver gets the host and port of the data source and the login as it was.
    void postgres_data() {
        QTest::addColumn<QString>("dataSource");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("login");  // the pairs after the fixed ones
        QTest::addColumn<QString>("hostPort");
        QTest::newRow("host and port, no password")
            << u"pg.local,5433"_s << u"sa"_s << u""_s << u"User ID=sa;"_s << u"pg.local|5433"_s;
        QTest::newRow("socket folder, semicolon in the password")
            << u"/run/postgresql"_s << u"sa"_s << u"a;b"_s << u"User ID=sa;Password=\"a;b\";"_s
            << u"/run/postgresql|-1"_s;
        QTest::newRow("blanks around user and password")
            << u"/tmp/pg x,55432"_s << u" sa"_s << u"pw "_s
            << u"User ID=\" sa\";Password=\"pw \";"_s << u"/tmp/pg x|55432"_s;
        QTest::newRow("double quote first, single quotes around")
            << u"h"_s << u"sa"_s << u"\"pw;"_s << u"User ID=sa;Password='\"pw;';"_s << u"h|-1"_s;
        QTest::newRow("both quotes, double ones doubled")
            << u"h"_s << u"sa"_s << u"'a\";"_s << u"User ID=sa;Password=\"'a\"\";\";"_s
            << u"h|-1"_s;
        QTest::newRow("equals sign and quotes inside, unquoted")
            << u"h"_s << u"sa"_s << u"p=w'x\"y"_s << u"User ID=sa;Password=p=w'x\"y;"_s
            << u"h|-1"_s;
    }
    void postgres() {
        QFETCH(QString, dataSource);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, login);
        QFETCH(QString, hostPort);
        const QString text = ConnectionOf(u"PostgreSQL"_s, dataSource, user, password);
        QCOMPARE(text,
                 u"Provider=PostgreSQL;Data Source=%1;Initial Catalog=ZORVA23;MARS "
                 "Connection=True;Connect Timeout=30;DataTypeCompatibility=80;%2"_s.arg(dataSource,
                                                                                        login));
        const ServerConnectionParams p = ParseConnectionString(text);
        QCOMPARE(
            QStringList({p.driver, p.host, QString::number(p.port), p.database, p.user, p.password})
                .join(u'|'),
            u"QPSQL|%1|ZORVA23|%2|%3"_s.arg(hostPort, user, password));
    }

    // Each provider of SQL Server, and MSDASQL, maps onto ODBC with the driver of the
    // environment, else of MSSQLSetting.INI, else FreeTDS. Microsoft's drivers take
    // "host,port" and MARS, the others the port as a keyword; the database is named in the
    // string; the installation's keywords follow as written; values that could end or open
    // a value go in braces with "}" doubled.
    void odbc_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("dataSource");
        QTest::addColumn<QByteArray>("envDriver");
        QTest::addColumn<QString>("iniDriver");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const char* provider, const char* dataSource,
                            const char* envDriver, const char* iniDriver, const char* user,
                            const char* password, const char* keywords, const QString& expected) {
            QTest::newRow(name) << QString::fromUtf8(provider) << QString::fromUtf8(dataSource)
                                << QByteArray(envDriver) << QString::fromUtf8(iniDriver)
                                << QString::fromUtf8(user) << QString::fromUtf8(password)
                                << QString::fromUtf8(keywords) << expected;
        };
        const QString login = u"DATABASE=ZORVA23;UID=sa;PWD={a;b};"_s;
        row("FreeTDS", "SQLOLEDB", "db1", "", "", "sa", "a;b", "",
            "DRIVER={FreeTDS};SERVER=db1;" + login);
        row("FreeTDS, port", "SQLNCLI11", "db1,1444", "", "", "sa", "a;b", "",
            "DRIVER={FreeTDS};SERVER=db1;PORT=1444;" + login);
        row("FreeTDS, named instance, provider with a version", "SQLOLEDB.1", "db1\\SQLEXPRESS", "",
            "", "sa", "a;b", "", "DRIVER={FreeTDS};SERVER=db1\\SQLEXPRESS;" + login);
        row("Driver 18 of the settings, its keywords", "MSOLEDBSQL19", "db1,1444", "",
            "ODBC Driver 18 for SQL Server", "sa", "a;b",
            " ;Encrypt=yes;TrustServerCertificate=yes ",
            "DRIVER={ODBC Driver 18 for SQL Server};SERVER=db1,1444;MARS_Connection=yes;" + login +
                "Encrypt=yes;TrustServerCertificate=yes;");
        row("the environment's driver before the settings'", "SQLOLEDB", "db1",
            "ODBC Driver 17 for SQL Server", "FreeTDS", "sa", "a;b", "",
            "DRIVER={ODBC Driver 17 for SQL Server};SERVER=db1;MARS_Connection=yes;" + login);
        row("psqlODBC by its path, socket folder and port", "MSDASQL", "/run/postgresql,5432", "",
            "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so", "sa", "a;b", "SSLMode=disable;",
            "DRIVER={/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so};SERVER=/run/postgresql;"
            "PORT=5432;" +
                login + "SSLMode=disable;");
        row("hostile values", "SQLOLEDB", "db;1", "", "My}Driver", " {sa", "p}w;x=y{", "",
            u"DRIVER={My}}Driver};SERVER={db;1};DATABASE=ZORVA23;UID={ {sa};PWD={p}}w;x=y{};"_s);
        row("no password", "SQLOLEDB", "db1", "", "", "sa", "", "",
            u"DRIVER={FreeTDS};SERVER=db1;DATABASE=ZORVA23;UID=sa;PWD=;"_s);
    }
    void odbc() {
        QFETCH(QString, provider);
        QFETCH(QString, dataSource);
        QFETCH(QByteArray, envDriver);
        QFETCH(QString, iniDriver);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, keywords);
        qputenv("ZORVANE_ODBC_DRIVER", envDriver);
        SetOdbcDriver(iniDriver);
        SetOdbcKeywords(keywords);
        const ServerConnectionParams p =
            ParseConnectionString(ConnectionOf(provider, dataSource, user, password));
        qunsetenv("ZORVANE_ODBC_DRIVER");
        QCOMPARE(p.driver, u"QODBC"_s);
        QCOMPARE(p.connectTimeout, 30);
        QTEST(p.odbcConnectionString, "expected");
    }

    // Dates are bound as text: on SQL Server in the form every login's language reads alike.
    void boundDates_data() {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("bound");
        const QDateTime moment(QDate(2026, 3, 5), QTime(14, 30, 15));
        QTest::newRow("SQL Server, date and time")
            << int(Engine::SqlServer) << QVariant(moment) << QVariant(u"2026-03-05T14:30:15"_s);
        QTest::newRow("SQL Server, day") << int(Engine::SqlServer) << QVariant(moment.date())
                                         << QVariant(u"2026-03-05T00:00:00"_s);
        QTest::newRow("PostgreSQL")
            << int(Engine::Postgres) << QVariant(moment) << QVariant(u"2026-03-05 14:30:15"_s);
        QTest::newRow("file, day")
            << int(Engine::Sqlite) << QVariant(moment.date()) << QVariant(u"2026-03-05 00:00:00"_s);
    }
    void boundDates() {
        QFETCH(int, engine);
        QFETCH(QVariant, value);
        QTEST(Connection::ToEngine(Engine(engine), value), "bound");
    }

    void otherProviderRefused() {
        QCOMPARE(
            test::ErrorOf([] { ParseConnectionString(u"Provider=Microsoft.Jet.OLEDB.4.0;"_s); }),
            3706L);
    }

    // The server tests run the suite's texts on a real PostgreSQL; these are the rewrites
    // whose exact form matters. What SQL Server is sent is reasoned from its rules (there is
    // none here): literals with Hebrew are N'...', a bound LIKE pattern keeps "[" ordinary
    // and "%" and "_" wildcards; names, ASCII literals and literals that look like SQL stay.
    void rewrites_data() {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, Engine engine, const char* tsql,
                            const char* expected) {
            QTest::newRow(name) << int(engine) << QString::fromUtf8(tsql)
                                << QString::fromUtf8(expected);
        };
        const Engine pg = Engine::Postgres;
        const Engine ms = Engine::SqlServer;
        row("brackets inside a text kept", pg,
            "SELECT * FROM DOCS WHERE [FullName]='\\DOCS\\[1]\\a''b.doc'",
            "SELECT * FROM DOCS WHERE FullName='\\DOCS\\[1]\\a''b.doc'");
        row("LIKE without case, no escape", pg,
            "SELECT * FROM [CLIENT] WHERE [NUM] LIKE '%a[b]%' OR [F_NAME] LIKE N'%a\\b%'",
            "SELECT * FROM CLIENT WHERE NUM::text ILIKE '%a[b]%' ESCAPE '' OR F_NAME::text "
            "ILIKE N'%a\\b%' ESCAPE ''");
        row("LIKE with its own escape, or a column", pg,
            "SELECT * FROM T WHERE [A] LIKE '%!%%' ESCAPE '!' AND [B] LIKE [C] AND 'x'=[D]",
            "SELECT * FROM T WHERE A::text ILIKE '%!%%' ESCAPE '!' AND B::text ILIKE C AND "
            "'x'=D");
        row("TOP becomes LIMIT", pg, "SELECT TOP 1 *  FROM [DOCS]  ORDER BY ID DESC",
            "SELECT *  FROM DOCS  ORDER BY ID DESC LIMIT 1");
        row("NOT LIKE, LIKE inside a text", pg, "SELECT * FROM T WHERE [A] NOT LIKE 'LIKE [x]'",
            "SELECT * FROM T WHERE A::text NOT ILIKE 'LIKE [x]' ESCAPE ''");
        row("bound values, a bound pattern without escape", pg,
            "SELECT * FROM [T] WHERE [A]=? AND [B] LIKE ? AND [C] LIKE ? ESCAPE '!' AND "
            "'?'=[D]",
            "SELECT * FROM T WHERE A=? AND B::text ILIKE ? ESCAPE '' AND C::text ILIKE ? "
            "ESCAPE '!' AND '?'=D");
        row("LIKE inside a word", pg, "SELECT LIKES FROM T", "SELECT LIKES FROM T");
        row("bracketed name with a blank", pg, "SELECT [My Col] FROM T",
            "SELECT \"my col\" FROM T");
        row("SQL Server: bound patterns of a list", ms,
            "SELECT TOP 50 * FROM [CLIENT] WHERE [NUM] LIKE ? OR [F_NAME] not like  ?",
            "SELECT TOP 50 * FROM [CLIENT] WHERE [NUM] LIKE REPLACE(?, '[', '[[]') OR "
            "[F_NAME] not like  REPLACE(?, '[', '[[]')");
        row("SQL Server: a pattern with its own escape", ms,
            "SELECT * FROM T WHERE [A] LIKE ? ESCAPE '!'",
            "SELECT * FROM T WHERE [A] LIKE REPLACE(?, '[', '[[]') ESCAPE '!'");
        row("SQL Server: a value, a name and a literal are no patterns", ms,
            "SELECT * FROM T WHERE [A]=? AND [LIKE] = ? AND 'LIKE ?'=[B]",
            "SELECT * FROM T WHERE [A]=? AND [LIKE] = ? AND 'LIKE ?'=[B]");
        row("SQL Server: Hebrew literals national", ms,
            "UPDATE T SET [A]='שלום', [B]=N'כבר', [C]='ab''ג''', [D]='plain', [E]=''",
            "UPDATE T SET [A]=N'שלום', [B]=N'כבר', [C]=N'ab''ג''', [D]='plain', [E]=''");
        row("SQL Server: a word ending in N before a literal", ms,
            "SELECT * FROM T WHERE [A] IN('א')", "SELECT * FROM T WHERE [A] IN(N'א')");
    }
    void rewrites() {
        QFETCH(int, engine);
        QFETCH(QString, tsql);
        QTEST(Engine(engine) == Engine::Postgres ? AdaptForPostgres(tsql) : AdaptForSqlServer(tsql),
              "expected");
    }
};

QTEST_MAIN(TestConnectionString)
#include "test_connection_string.moc"
