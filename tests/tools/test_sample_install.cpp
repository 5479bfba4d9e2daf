// The sample installation on file databases, checked with the sqlite3 shell, the schema
// files of the three engines kept in step, and the tool that makes it: it destroys nothing
// it was not told to, and leaves the user's own settings alone.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "run_tool.h"
#include "sample_install/sample_install.h"
#include "sample_install/schema_script.h"
#include "test_env.h"
#include "test_files.h"
#include "util/settings_store.h"

using namespace zv;
using namespace Qt::Literals::StringLiterals;
using test::Ran;
using test::Run;

namespace {

const QString kTool = QStringLiteral(ZV_SAMPLE_INSTALL_PROGRAM);

// The sqlite3 shell's output on a database file, or "<error> " and its message.
QString Sqlite3At(const QString& file, const QString& command) {
    const Ran r = Run(u"sqlite3"_s, {u"-bail"_s, file, command});
    return r.code == 0 ? r.out : u"<error> "_s + r.err;
}

// The same on a database file of the installation.
QString Sqlite3(const QString& dir, const QString& database, const QString& command) {
    return Sqlite3At(dir + "/" + database + ".MDB", command);
}

// Table name -> column names (lower case), from the CREATE TABLE statements of a section.
QMap<QString, QStringList> TablesOf(const QStringList& statements) {
    static const QRegularExpression create(QStringLiteral(R"(^CREATE TABLE (\w+) \((.*)\)$)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QMap<QString, QStringList> tables;
    for (const QString& s : statements) {
        const auto m = create.match(s);
        for (const QString& line : m.captured(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString first = line.trimmed().section(QLatin1Char(' '), 0, 0);
            if (!first.isEmpty() && first != QLatin1String("PRIMARY"))
                tables[m.captured(1).toUpper()].append(first.toLower());
        }
    }
    return tables;
}

QList<SchemaSection> SchemaFile(const QString& engine) {
    QFile f(QStringLiteral(ZV_SCHEMA_DIR "/%1.sql").arg(engine));
    return f.open(QIODevice::ReadOnly) ? ParseSchema(QString::fromUtf8(f.readAll()))
                                       : QList<SchemaSection>();
}

}  // namespace

class TestSampleInstall : public QObject {
    Q_OBJECT

  private slots:
    // The server databases hold the same tables and columns as their files, so that one
    // query text finds the same columns on either back-end.
    void serverSchemasMatchFileSchema_data() {
        QTest::addColumn<QString>("engine");
        QTest::newRow("PostgreSQL") << u"postgres"_s;
        QTest::newRow("SQL Server") << u"mssql"_s;
    }

    void serverSchemasMatchFileSchema() {
        QFETCH(QString, engine);
        const auto file = SchemaFile(u"sqlite"_s);
        QStringList databases;
        const auto server = SchemaFile(engine);
        for (const SchemaSection& s : server)
            databases.append(s.database);
        QCOMPARE(databases, (QStringList{"OFFICE", "MDOCS", "BM", "ZORVA"}));
        for (const QString& db : databases) {
            const auto expected = TablesOf(SchemaStatements(file, db));
            QVERIFY2(!expected.isEmpty(), qPrintable(db));
            QCOMPARE(TablesOf(SchemaStatements(server, db)), expected);
        }
    }

    // Generated sizes; a second run with --force replaces the databases instead of adding to
    // them.
    void sevenFilesOpenInTheShell() {
        test::TestEnv env;
        const QString dir = env.DataDir();
        const QStringList sizes{dir, "--clients", "500", "--lookfor", "2000"};
        QCOMPARE(Run(kTool, sizes).code, 0);
        QCOMPARE(Run(kTool, sizes + QStringList{"--force"}).code, 0);
        for (const QString& line :
             QStringLiteral(
                 "OFFICE: CLIENT CLIENT_FTS CLIENT_FTS_config CLIENT_FTS_data "
                 "CLIENT_FTS_docsize CLIENT_FTS_idx MTIK OFF_CODE|MDOCS: DOCS DOCSTATUS|"
                 "BM: UMEMO|ZORVA: LOOKFOR LOOKFOR_FTS LOOKFOR_FTS_config LOOKFOR_FTS_data "
                 "LOOKFOR_FTS_docsize LOOKFOR_FTS_idx|MADAD: TRANS_CODE|MAIN: MSql|PUB: USERS")
                 .split(QLatin1Char('|'))) {
            const QString db = line.section(QLatin1Char(':'), 0, 0);
            QCOMPARE(Sqlite3(dir, db,
                             QStringLiteral("SELECT group_concat(name, ' ') FROM (SELECT name FROM "
                                            "sqlite_master WHERE type = 'table' ORDER BY name)")),
                     line.section(u": "_s, 1));
            QCOMPARE(Sqlite3(dir, db, u"PRAGMA integrity_check"_s), u"ok"_s);
        }
        QCOMPARE(Sqlite3(dir, "OFFICE", u"SELECT count(*), count(DISTINCT NUM) FROM CLIENT"_s),
                 u"500|500"_s);
        // Every case points at an existing client.
        QCOMPARE(
            Sqlite3(dir, "ZORVA",
                    QStringLiteral("ATTACH '%1/OFFICE.MDB' AS o; SELECT count(*), sum(LakNum NOT "
                                   "IN (SELECT NUM FROM o.CLIENT)) FROM LOOKFOR")
                        .arg(dir)),
            u"2000|0"_s);
        QVERIFY(!QFile::exists(dir + u"/Def/MSSQLSetting.INI"_s));
    }

    void sampleRowsCoverTheCases_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const char* database, const char* query,
                            const char* expected) {
            QTest::newRow(name) << QString::fromLatin1(database) << QString::fromLatin1(query)
                                << QString::fromLatin1(expected);
        };
        row("every case kind from 1 to 18", "ZORVA",
            "SELECT count(DISTINCT OptKey) FROM LOOKFOR WHERE OptKey BETWEEN 1 AND 18", "18");
        row("apostrophe, found without case", "OFFICE",
            "SELECT NUM FROM CLIENT WHERE L_NAME='o''neil'", "1004");
        row("a path may repeat", "MDOCS",
            "INSERT INTO DOCS (ID, FULLNAME) VALUES (1, 'a'), (2, 'a'); SELECT count(*) FROM DOCS",
            "2");
        row("DOCS.ID is unique", "MDOCS", "INSERT INTO DOCS (ID) VALUES (3), (3)", "<error>");
        row("one reminder per document, kind and handler", "BM",
            "INSERT INTO UMEMO (ID, MTYPE, USER97, METAPEL) VALUES (6, 31, '1', 'A'), (6, 31, '1', "
            "'A')",
            "<error>");
    }

    // The rows cover the cases the other tests need, and the keys refuse what the suite's keys
    // refuse ("<error>": refused as a duplicate).
    void sampleRowsCoverTheCases() {
        QFETCH(QString, database);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        test::TestEnv env;
        CreateSampleInstallation(env.DataDir());
        const QString out = Sqlite3(env.DataDir(), database, query);
        if (expected == QLatin1String("<error>")) {
            QVERIFY2(out.startsWith(expected) && out.contains(QLatin1String("UNIQUE")),
                     qPrintable(out));
        } else {
            QCOMPARE(out, expected);
        }
    }

    // A folder that is not empty is refused and left as it was. An installation in use, here
    // copied from Windows with its names in another case, is refused without --force, which
    // lists what it replaces by their names and replaces it, leaving no second file beside them
    // and the user's own files.
    void refusesWhatIsInUse() {
        test::TestEnv env;
        const QString dir = env.DataDir();
        QVERIFY(test::WriteFile(dir + u"/notes.txt"_s, "mine"));
        Ran r = Run(kTool, {dir});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String("nothing was changed")), qPrintable(r.err));
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"notes.txt"_s});
        QCOMPARE(Run(kTool, {dir, u"--force"_s}).code, 0);

        for (const auto& [from, to] :
             {std::pair{"Zorvane.Exe", "ZORVANE.EXE"}, std::pair{"MDOCS.MDB", "mdocs.mdb"},
              std::pair{"Def", "DEF"}}) {
            QVERIFY(QFile::rename(dir + QLatin1Char('/') + QLatin1String(from),
                                  dir + QLatin1Char('/') + QLatin1String(to)));
        }
        QVERIFY(test::WriteFile(dir + u"/ZORVANE.EXE"_s, "the suite"));
        QCOMPARE(Sqlite3At(dir + u"/mdocs.mdb"_s,
                           u"INSERT INTO DOCS (ID) VALUES (7); SELECT count(*) FROM DOCS"_s),
                 u"1"_s);
        r = Run(kTool, {dir});
        QCOMPARE(r.code, 1);
        for (const char* name : {"ZORVANE.EXE", "OFFICE.MDB", "MAIN.MDB", "mdocs.mdb"})
            QVERIFY2(r.err.contains(dir + QLatin1Char('/') + QLatin1String(name)),
                     qPrintable(r.err));
        QCOMPARE(Sqlite3At(dir + u"/mdocs.mdb"_s, u"SELECT count(*) FROM DOCS"_s), u"1"_s);

        r = Run(kTool, {dir, u"--force"_s});
        QCOMPARE(r.code, 0);
        for (const char* name : {"ZORVANE.EXE", "mdocs.mdb"}) {
            QVERIFY2(r.err.contains(u"replacing "_s + dir + QLatin1Char('/') + QLatin1String(name)),
                     qPrintable(r.err));
        }
        QStringList entries =
            QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        entries.sort();
        QCOMPARE(entries,
                 (QStringList{u".sample-user"_s, u"BM.MDB"_s, u"DEF"_s, u"DOCS"_s, u"MADAD.MDB"_s,
                              u"MAIN.MDB"_s, u"OFFICE.MDB"_s, u"PUB.MDB"_s, u"ZORVA.MDB"_s,
                              u"ZORVANE.EXE"_s, u"mdocs.mdb"_s, u"notes.txt"_s}));
        QVERIFY(test::ReadFile(dir + u"/ZORVANE.EXE"_s) != u"the suite"_s);
        QCOMPARE(Sqlite3At(dir + u"/mdocs.mdb"_s, u"SELECT count(*) FROM DOCS"_s), u"0"_s);
        QCOMPARE(test::ReadFile(dir + u"/notes.txt"_s), u"mine"_s);
    }

    // The user's own settings store is left alone; the printed lines point a run of the built
    // program at the sample, which files into it. --make-default writes the user's store.
    void ownStoreUnlessMadeDefault() {
        test::TestEnv env;
        const QString store = SettingsStoreFile(u"Kavex32"_s);
        const QByteArray mine = "; mine\n[General]\nMainPath=/srv/office\nVolnaGlobNum=5\n";
        QVERIFY(test::WriteFile(store, mine));
        const QString dir = env.DataDir() + u"/שם 'מוזר'"_s;
        const Ran r = Run(kTool, {dir}, env.ProgramEnvironment());
        QCOMPARE(r.code, 0);
        QCOMPARE(test::ReadFile(store), QString::fromLatin1(mine));
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QLatin1String("export XDG_CONFIG_HOME=")), qPrintable(r.out));
        QVERIFY2(lines[1].startsWith(QLatin1String("export LOCALAPPDATA=")), qPrintable(r.out));

        // The lines as a shell reads them.
        const QProcessEnvironment sample = test::AfterExports(env.ProgramEnvironment(), r.out);
        const Ran shell =
            Run(u"/bin/sh"_s, {u"-c"_s, r.out + u"\nprintf %s \"$XDG_CONFIG_HOME\""_s},
                env.ProgramEnvironment());
        QCOMPARE(shell.out, sample.value(u"XDG_CONFIG_HOME"_s));
        const QString source = env.Root() + u"/inbox/a.pdf"_s;
        QVERIFY(test::WriteFile(source, "pdf"));
        const Ran filed =
            Run(QStringLiteral(ZV_FILER),
                {u"--batch"_s, u"--client"_s, u"1001"_s, u"1¥"_s + source + u"¥מכתב"_s}, sample);
        QCOMPARE(filed.code, 0);
        QCOMPARE(filed.out, dir + u"/DOCS/DOC1001/מכתב.pdf"_s);

        // Over the user's own settings with --force (refusalsNameTheirCause: not without), which
        // keeps a dated copy of them.
        const QStringList second{env.DataDir() + u"/second"_s, u"--make-default"_s, u"--force"_s};
        const Ran made = Run(kTool, second, env.ProgramEnvironment());
        QCOMPARE(made.code, 0);
        QCOMPARE(made.out, QString());
        const QStringList copies = QDir(QFileInfo(store).path()).entryList({u"kavex32.*.ini"_s});
        QCOMPARE(copies.size(), 1);
        const QString copy = QFileInfo(store).path() + QLatin1Char('/') + copies.front();
        QCOMPARE(test::ReadFile(copy), QString::fromLatin1(mine));
        QVERIFY2(made.err.contains(copy), qPrintable(made.err));
        QCOMPARE(GetSetting(u"KAVEX32"_s, u"General"_s, u"MainPath"_s), second.front());
        QVERIFY(test::ReadFile(store).startsWith(QLatin1String("; mine\n[General]\nMainPath=")));
    }

    // Refusals say what is wrong and change nothing: of the folder, of the user's settings; a
    // failed run leaves no settings that would point the add-in at it.
    void refusalsNameTheirCause_data() {
        QTest::addColumn<QString>("dir");  // below the test's folder
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("named");  // {dir}, {store}: the folder, the user's store
        QTest::newRow("the folder is a file")
            << u"afile"_s << QStringList() << QStringList{u"is a file"_s, u"{dir}"_s};
        QTest::newRow("the folder is below a file")
            << u"afile/sub"_s << QStringList() << QStringList{u"Not a directory"_s, u"{dir}"_s};
        QTest::newRow("the user's settings without --force")
            << u"fresh"_s << QStringList{u"--make-default"_s}
            << QStringList{u"your settings store"_s, u"{store}"_s, u"--force"_s};
        QTest::newRow("a server that does not answer")
            << u"fresh"_s << QStringList{u"--server"_s, u"/nonexistent,1"_s}
            << QStringList{u"cannot connect"_s, u"/nonexistent,1"_s};
    }

    void refusalsNameTheirCause() {
        QFETCH(QString, dir);
        QFETCH(QStringList, options);
        QFETCH(QStringList, named);
        test::TestEnv env;
        const QString file = env.Root() + u"/afile"_s;
        QVERIFY(test::WriteFile(file, "a file"));
        const QString store = SettingsStoreFile(u"Kavex32"_s);
        QVERIFY(SaveSetting(u"Kavex32"_s, u"General"_s, u"MainPath"_s, u"/srv/office"_s));
        const QString path = env.Root() + QLatin1Char('/') + dir;

        const Ran r = Run(kTool, QStringList{path} + options, env.ProgramEnvironment());
        QCOMPARE(r.code, 1);
        for (QString name : named) {
            name.replace(u"{dir}"_s, path).replace(u"{store}"_s, store);
            QVERIFY2(r.err.contains(name), qPrintable(name + u" is not named in: "_s + r.err));
        }
        QVERIFY2(!r.err.contains(u"settings store per user"_s), qPrintable(r.err));
        QCOMPARE(test::ReadFile(file), u"a file"_s);
        QCOMPARE(GetSetting(u"Kavex32"_s, u"General"_s, u"MainPath"_s), u"/srv/office"_s);
        QCOMPARE(QDir(env.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{u"afile"_s, u"config"_s, u"localappdata"_s}));
    }
};

QTEST_MAIN(TestSampleInstall)
#include "test_sample_install.moc"
