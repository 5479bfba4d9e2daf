// The server connection string, its mapping onto Qt drivers, and the PostgreSQL rewrites
// of the suite's T-SQL texts.
#include <QtTest>

#include "data/connection_string.h"
#include "data/pg_dialect.h"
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

    // Each provider of SQL Server maps onto ODBC: FreeTDS takes the port as a key of its own,
    // a driver named in ZORVANE_ODBC_DRIVER takes "host,port" and MARS.
    void sqlServer_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("dataSource");
        QTest::addColumn<QByteArray>("driver");
        QTest::addColumn<QString>("server");
        QTest::newRow("FreeTDS") << u"SQLOLEDB"_s << u"db1"_s << QByteArray()
                                 << u"DRIVER={FreeTDS};SERVER=db1;"_s;
        QTest::newRow("FreeTDS, port") << u"SQLNCLI11"_s << u"db1,1444"_s << QByteArray()
                                       << u"DRIVER={FreeTDS};SERVER=db1;PORT=1444;"_s;
        QTest::newRow("FreeTDS, named instance")
            << u"MSOLEDBSQL19"_s << u"db1\\SQLEXPRESS"_s << QByteArray()
            << u"DRIVER={FreeTDS};SERVER=db1\\SQLEXPRESS;"_s;
        QTest::newRow("provider with a version")
            << u"SQLOLEDB.1"_s << u"db1"_s << QByteArray() << u"DRIVER={FreeTDS};SERVER=db1;"_s;
        QTest::newRow("named driver, port")
            << u"SQLOLEDB"_s << u"db1,1444"_s << QByteArray("ODBC Driver 18 for SQL Server")
            << u"DRIVER={ODBC Driver 18 for SQL Server};SERVER=db1,1444;MARS_Connection=yes;"_s;
    }
    void sqlServer() {
        QFETCH(QString, provider);
        QFETCH(QString, dataSource);
        QFETCH(QByteArray, driver);
        QFETCH(QString, server);
        qputenv("ZORVANE_ODBC_DRIVER", driver);
        const ServerConnectionParams p =
            ParseConnectionString(ConnectionOf(provider, dataSource, u"sa"_s, u"a;b"_s));
        qunsetenv("ZORVANE_ODBC_DRIVER");
        QCOMPARE(p.driver, u"QODBC"_s);
        QCOMPARE(p.connectTimeout, 30);
        QCOMPARE(p.odbcConnectionString, server + u"DATABASE=ZORVA23;UID=sa;PWD={a;b};"_s);
    }

    void otherProviderRefused() {
        QCOMPARE(
            test::ErrorOf([] { ParseConnectionString(u"Provider=Microsoft.Jet.OLEDB.4.0;"_s); }),
            3706L);
    }

    // The server tests run the suite's texts on a real server; these are the rewrites whose
    // exact form matters.
    void adapter_data() {
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("USE checks the database")
            << u"USE MDOCS23"_s
            << u"DO $zv$BEGIN IF current_database() <> 'MDOCS23' THEN RAISE EXCEPTION '%', "
               "'Database ''MDOCS23'' is not the database of this connection.'; END IF; END$zv$"_s;
        QTest::newRow("brackets inside a text kept")
            << u"SELECT * FROM DOCS WHERE [FullName]='\\DOCS\\[1]\\a''b.doc'"_s
            << u"SELECT * FROM DOCS WHERE FullName='\\DOCS\\[1]\\a''b.doc'"_s;
        QTest::newRow("LIKE without case, no escape")
            << u"SELECT * FROM [CLIENT] WHERE [NUM] LIKE '%a[b]%' OR [F_NAME] LIKE N'%a\\b%'"_s
            << u"SELECT * FROM CLIENT WHERE NUM::text ILIKE '%a[b]%' ESCAPE '' OR F_NAME::text "
               "ILIKE N'%a\\b%' ESCAPE ''"_s;
        QTest::newRow("LIKE with its own escape, or a column")
            << u"SELECT * FROM T WHERE [A] LIKE '%!%%' ESCAPE '!' AND [B] LIKE [C] AND 'x'=[D]"_s
            << u"SELECT * FROM T WHERE A::text ILIKE '%!%%' ESCAPE '!' AND B::text ILIKE C AND "
               "'x'=D"_s;
        QTest::newRow("TOP becomes LIMIT") << u"SELECT TOP 1 *  FROM [DOCS]  ORDER BY ID DESC"_s
                                           << u"SELECT *  FROM DOCS  ORDER BY ID DESC LIMIT 1"_s;
        QTest::newRow("NOT LIKE, LIKE inside a text")
            << u"SELECT * FROM T WHERE [A] NOT LIKE 'LIKE [x]'"_s
            << u"SELECT * FROM T WHERE A::text NOT ILIKE 'LIKE [x]' ESCAPE ''"_s;
        QTest::newRow("bound values, a bound pattern without escape")
            << u"SELECT * FROM [T] WHERE [A]=? AND [B] LIKE ? AND [C] LIKE ? ESCAPE '!' AND "
               "'?'=[D]"_s
            << u"SELECT * FROM T WHERE A=? AND B::text ILIKE ? ESCAPE '' AND C::text ILIKE ? "
               "ESCAPE '!' AND '?'=D"_s;
        QTest::newRow("LIKE inside a word") << u"SELECT LIKES FROM T"_s << u"SELECT LIKES FROM T"_s;
        QTest::newRow("bracketed name with a blank")
            << u"SELECT [My Col] FROM T"_s << u"SELECT \"my col\" FROM T"_s;
    }
    void adapter() {
        QFETCH(QString, tsql);
        QFETCH(QString, expected);
        QCOMPARE(AdaptForPostgres(tsql), expected);
    }
};

QTEST_MAIN(TestConnectionString)
#include "test_connection_string.moc"
