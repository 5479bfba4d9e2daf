// The sample installation with server databases on the PostgreSQL test cluster: the same
// rows as the files, server-made document keys, and a tool that leaves databases that exist
// and their sessions alone unless told --force. (Its settings file and MSql flags are read
// back by the filing dialog's server test.)

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <stdexcept>

#include "run_tool.h"
#include "sample_install/sample_data.h"
#include "sample_install/sample_install.h"
#include "sample_install/sample_server.h"
#include "test_env.h"
#include "test_files.h"
#include "test_server.h"
#include "util/ini_reader.h"

using namespace zv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every row of a table as text lines, in a fixed order, from any connection.
QStringList Rows(const QSqlDatabase& db, const SampleTable& t) {
    QSqlQuery q(db);
    if (!q.exec(u"SELECT %1 FROM %2"_s.arg(t.columns.join(','), t.table)))
        return {u"<query failed>"_s};
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < t.columns.size(); ++i)
            values.append(q.value(i).isNull() ? u"<null>"_s : q.value(i).toString());
        rows.append(values.join(QLatin1Char('|')));
    }
    rows.sort();
    return rows;
}

}  // namespace

class TestSampleServer : public QObject {
    Q_OBJECT

  private slots:
    // The connections stay until the program ends, which is right after this test.
    void serverHoldsTheFileRowsAndAssignsKeys() {
        test::TestEnv env;
        SampleOptions options = TestServerOptions();
        ZV_REQUIRE_TEST_SERVER(options);
        options.clients = 300;
        options.lookfor = 1500;
        CreateSampleInstallation(env.DataDir(), options);
        QSqlDatabase file = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"file"_s);
        for (const SampleTable& t : SampleData::Tables()) {
            if (!ServerDatabaseNames().contains(t.database))
                continue;
            file.close();
            file.setDatabaseName(QDir(env.DataDir()).filePath(t.database + u".MDB"_s));
            QVERIFY(file.open());
            const QStringList fileRows = Rows(file, t);
            QVERIFY2(fileRows.size() > 1, qPrintable(t.table));
            QCOMPARE(Rows(ConnectSampleServer(options, t.database + options.volnaGlobNum,
                                              t.database + t.table),
                          t),
                     fileRows);
        }

        // Document keys are taken by the server, and a repeated path is allowed.
        QSqlQuery q(ConnectSampleServer(options, u"MDOCS"_s + options.volnaGlobNum, u"keys"_s));
        for (int expected : {1, 2}) {
            QVERIFY(q.exec(u"INSERT INTO DOCS (FULLNAME) VALUES ('\\a.doc') RETURNING ID"_s));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), expected);
        }
    }

    // The settings file holds a login of the installation's own, not the administrator, and
    // only its owner may read it. The login writes its tables, makes no database or login on
    // the server and reaches no other installation's databases.
    void ownLoginWithRightsOnItsDatabasesOnly() {
        test::TestEnv env;
        SampleOptions options = TestServerOptions();
        ZV_REQUIRE_TEST_SERVER(options);
        const test::Ran r = test::Run(QStringLiteral(ZV_SAMPLE_INSTALL_PROGRAM),
                                      {env.DataDir(), u"--server"_s, options.serverDataSource,
                                       u"--client-number"_s, options.volnaGlobNum},
                                      env.ProgramEnvironment());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString ini = env.DataDir() + u"/Def/MSSQLSetting.INI"_s;
        QCOMPARE(QFileInfo(ini).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        SampleOptions login = options;
        Report report;
        login.serverUser = ReadINI(u"000"_s, u"UserID"_s, ini, report);
        login.serverPassword = ReadINI(u"000"_s, u"PassWord"_s, ini, report);
        QVERIFY(report.IsEmpty());
        QCOMPARE(login.serverUser, u"zorvane"_s + options.volnaGlobNum);
        QVERIFY(login.serverPassword.size() >= 16);

        QSqlQuery own(ConnectSampleServer(login, u"MDOCS"_s + options.volnaGlobNum, u"own"_s));
        QVERIFY2(own.exec(u"INSERT INTO DOCS (FULLNAME) VALUES ('\\a.doc') RETURNING ID"_s),
                 qPrintable(own.lastError().text()));
        QVERIFY(own.exec(u"DELETE FROM DOCS"_s));
        QVERIFY(own.exec(u"SELECT rolsuper, rolcreatedb, rolcreaterole FROM pg_roles "
                         "WHERE rolname = current_user"_s) &&
                own.next());
        QCOMPARE((QList<bool>{own.value(0).toBool(), own.value(1).toBool(), own.value(2).toBool()}),
                 (QList<bool>{false, false, false}));
        QVERIFY(!own.exec(u"CREATE DATABASE mine"_s));

        // Another installation's databases on the same server.
        SampleOptions other = TestServerOptions();
        CreateServerDatabases(other);
        try {
            ConnectSampleServer(login, u"MDOCS"_s + other.volnaGlobNum, u"other"_s);
            QFAIL("another installation's database was reached");
        } catch (const std::runtime_error& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(u"permission denied"_s), e.what());
        }
    }

    // Databases of the client number that exist are refused, their rows and another user's
    // session untouched; --force lists and replaces them. The password never is an argument.
    void toolLeavesExistingDatabases() {
        test::TestEnv env;
        SampleOptions options = TestServerOptions();
        ZV_REQUIRE_TEST_SERVER(options);
        CreateServerDatabases(options);
        QSqlDatabase other =
            ConnectSampleServer(options, u"OFFICE"_s + options.volnaGlobNum, u"other user"_s);
        QSqlQuery q(other);
        QVERIFY(q.exec(u"DELETE FROM CLIENT WHERE NUM = '1001'"_s));

        const QString tool = QStringLiteral(ZV_SAMPLE_INSTALL_PROGRAM);
        const QStringList args{env.DataDir(), u"--server"_s, options.serverDataSource,
                               u"--client-number"_s, options.volnaGlobNum};
        test::Ran r = test::Run(tool, args, env.ProgramEnvironment());
        QCOMPARE(r.code, 1);
        for (const QString& name : ServerDatabaseNames())
            QVERIFY2(r.err.contains(u"server database "_s + name + options.volnaGlobNum),
                     qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(env.DataDir()));
        QVERIFY2(q.exec(u"SELECT count(*) FROM CLIENT WHERE NUM = '1001'"_s) && q.next(),
                 qPrintable(q.lastError().text()));
        QCOMPARE(q.value(0).toInt(), 0);

        // With --force; the password from the environment.
        QProcessEnvironment environment = env.ProgramEnvironment();
        environment.insert(u"PGPASSWORD"_s, u"סוד; \"x\""_s);
        r = test::Run(tool, args + QStringList{u"--force"_s}, environment);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(u"replacing server database MDOCS"_s + options.volnaGlobNum) &&
                     r.err.contains(u"replacing server login zorvane"_s + options.volnaGlobNum),
                 qPrintable(r.err));
        // The administrator's password is used, never written.
        const QString ini = env.DataDir() + u"/Def/MSSQLSetting.INI"_s;
        QVERIFY(!test::ReadFile(ini).contains(u"x\""_s));
        QSqlQuery fresh(
            ConnectSampleServer(options, u"OFFICE"_s + options.volnaGlobNum, u"after"_s));
        QVERIFY(fresh.exec(u"SELECT count(*) FROM CLIENT WHERE NUM = '1001'"_s) && fresh.next());
        QCOMPARE(fresh.value(0).toInt(), 1);

        // From standard input, into a new folder; the old option is no option.
        const QString second = env.Root() + u"/second"_s;
        r = test::Run(tool,
                      {second, u"--server"_s, options.serverDataSource, u"--client-number"_s,
                       options.volnaGlobNum, u"--force"_s, u"--server-password-stdin"_s},
                      env.ProgramEnvironment(), "from stdin\n");
        QCOMPARE(r.code, 0);
        Report report;
        QCOMPARE(ReadINI(u"000"_s, u"UserID"_s, second + u"/Def/MSSQLSetting.INI"_s, report),
                 u"zorvane"_s + options.volnaGlobNum);
        QVERIFY(report.IsEmpty());
        r = test::Run(tool, {env.Root() + u"/third"_s, u"--server-password"_s, u"x"_s});
        QVERIFY(r.code != 0);
        QVERIFY(!QFileInfo::exists(env.Root() + u"/third"_s));
    }
};

QTEST_MAIN(TestSampleServer)
#include "test_sample_server.moc"
