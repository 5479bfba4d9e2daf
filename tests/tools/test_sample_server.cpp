// The sample installation with server databases on the PostgreSQL test cluster: the same
// rows as the files, server-made document keys, and a tool that leaves databases that exist
// and their sessions alone unless told --force. (Its settings file and MSql flags are read
// back by the filing dialog's server test.)

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "run_tool.h"
#include "sample_install/sample_data.h"
#include "sample_install/sample_install.h"
#include "sample_install/sample_server.h"
#include "test_env.h"
#include "test_files.h"
#include "test_server.h"
#include "util/ini_reader.h"

using namespace zv;

namespace {

// Every row of a table as text lines, in a fixed order, from any connection.
QStringList Rows(const QSqlDatabase& db, const SampleTable& t) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(t.columns.join(','), t.table)))
        return {QStringLiteral("<query failed>")};
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < t.columns.size(); ++i)
            values.append(q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows.append(values.join(QLatin1Char('|')));
    }
    rows.sort();
    return rows;
}

}  // namespace

class TestSampleServer : public QObject {
    Q_OBJECT

  private slots:
    void serverHoldsTheFileRowsAndAssignsKeys();
    void toolLeavesExistingDatabases();
};

// The connections stay until the program ends, which is right after this test.
void TestSampleServer::serverHoldsTheFileRowsAndAssignsKeys() {
    test::TestEnv env;
    SampleOptions options = TestServerOptions();
    ZV_REQUIRE_TEST_SERVER(options);
    options.clients = 300;
    options.lookfor = 1500;
    CreateSampleInstallation(env.DataDir(), options);
    QSqlDatabase file =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("file"));
    for (const SampleTable& t : SampleData::Tables()) {
        if (!ServerDatabaseNames().contains(t.database))
            continue;
        file.close();
        file.setDatabaseName(QDir(env.DataDir()).filePath(t.database + QStringLiteral(".MDB")));
        QVERIFY(file.open());
        const QStringList fileRows = Rows(file, t);
        QVERIFY2(fileRows.size() > 1, qPrintable(t.table));
        QCOMPARE(Rows(ConnectSampleServer(options, t.database + options.volnaGlobNum,
                                          t.database + t.table),
                      t),
                 fileRows);
    }

    // Document keys are taken by the server, and a repeated path is allowed.
    QSqlQuery q(ConnectSampleServer(options, QStringLiteral("MDOCS") + options.volnaGlobNum,
                                    QStringLiteral("keys")));
    for (int expected : {1, 2}) {
        QVERIFY(
            q.exec(QStringLiteral("INSERT INTO DOCS (FULLNAME) VALUES ('\\a.doc') RETURNING ID")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), expected);
    }
}

// Databases of the client number that exist are refused, their rows and another user's
// session untouched; --force lists and replaces them. The password never is an argument.
void TestSampleServer::toolLeavesExistingDatabases() {
    test::TestEnv env;
    SampleOptions options = TestServerOptions();
    ZV_REQUIRE_TEST_SERVER(options);
    CreateServerDatabases(options);
    QSqlDatabase other = ConnectSampleServer(
        options, QStringLiteral("OFFICE") + options.volnaGlobNum, QStringLiteral("other user"));
    QSqlQuery q(other);
    QVERIFY(q.exec(QStringLiteral("DELETE FROM CLIENT WHERE NUM = '1001'")));

    const QString tool = QStringLiteral(ZV_SAMPLE_INSTALL_PROGRAM);
    const QStringList args{env.DataDir(), QStringLiteral("--server"), options.serverDataSource,
                           QStringLiteral("--client-number"), options.volnaGlobNum};
    test::Ran r = test::Run(tool, args, env.ProgramEnvironment());
    QCOMPARE(r.code, 1);
    for (const QString& name : ServerDatabaseNames())
        QVERIFY2(r.err.contains(QStringLiteral("server database ") + name + options.volnaGlobNum),
                 qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(env.DataDir()));
    QVERIFY2(q.exec(QStringLiteral("SELECT count(*) FROM CLIENT WHERE NUM = '1001'")) && q.next(),
             qPrintable(q.lastError().text()));
    QCOMPARE(q.value(0).toInt(), 0);

    // With --force; the password from the environment.
    QProcessEnvironment environment = env.ProgramEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), QStringLiteral("סוד; \"x\""));
    r = test::Run(tool, args + QStringList{QStringLiteral("--force")}, environment);
    QCOMPARE(r.code, 0);
    QVERIFY2(
        r.err.contains(QStringLiteral("replacing server database MDOCS") + options.volnaGlobNum),
        qPrintable(r.err));
    const QString ini = env.DataDir() + QStringLiteral("/Def/MSSQLSetting.INI");
    QCOMPARE(ReadINI(QStringLiteral("000"), QStringLiteral("PassWord"), ini),
             QStringLiteral("סוד; \"x\""));
    QSqlQuery fresh(ConnectSampleServer(options, QStringLiteral("OFFICE") + options.volnaGlobNum,
                                        QStringLiteral("after")));
    QVERIFY(fresh.exec(QStringLiteral("SELECT count(*) FROM CLIENT WHERE NUM = '1001'")) &&
            fresh.next());
    QCOMPARE(fresh.value(0).toInt(), 1);

    // From standard input, into a new folder; the old option is no option.
    const QString second = env.Root() + QStringLiteral("/second");
    r = test::Run(tool,
                  {second, QStringLiteral("--server"), options.serverDataSource,
                   QStringLiteral("--client-number"), options.volnaGlobNum,
                   QStringLiteral("--force"), QStringLiteral("--server-password-stdin")},
                  env.ProgramEnvironment(), "from stdin\n");
    QCOMPARE(r.code, 0);
    QCOMPARE(ReadINI(QStringLiteral("000"), QStringLiteral("PassWord"),
                     second + QStringLiteral("/Def/MSSQLSetting.INI")),
             QStringLiteral("from stdin"));
    r = test::Run(tool, {env.Root() + QStringLiteral("/third"), QStringLiteral("--server-password"),
                         QStringLiteral("x")});
    QVERIFY(r.code != 0);
    QVERIFY(!QFileInfo::exists(env.Root() + QStringLiteral("/third")));
}

QTEST_MAIN(TestSampleServer)
#include "test_sample_server.moc"
