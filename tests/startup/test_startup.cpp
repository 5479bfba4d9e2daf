// Start-up in process: the command line, Main's request grammar and its refusals in their
// order, the settings' read order and work folders, and the back end chosen from
// MSSQLSetting.INI and the MSql row of MAIN.MDB on a sample installation.
#include <QtTest>

#include "installation.h"
#include "sample_install/sample_install.h"
#include "startup/backend_selection.h"
#include "startup/command_line.h"
#include "startup/main_entry.h"
#include "startup/request_text.h"
#include "startup/settings.h"
#include "table_rows.h"
#include "test_case.h"
#include "util/settings_store.h"
#include "util/state.h"
#include "util/ui.h"

using namespace zv;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString Y{QChar(kRequestSeparator)};
const QString kNotIdentified = u"אין זיהוי של עבודה בזורבן במחשב זה"_s;
const QString kBadCall = u"קריאה לא תקינה של שרות זה"_s;
enum Setup { kNoVolna, kNoExe, kInstalled };

// Runs Main; the handler's mode, path and name, or "-" when it was not called.
int Run(const QString& text, QString& handled) {
    handled = u"-"_s;
    return Main(text, test::Told(), [&](RequestMode& mode, QString& path, QString& name) {
        handled = u"%1|%2|%3"_s.arg(static_cast<int>(mode)).arg(path, name);
    });
}

QStringList Tree(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        out << it.next().mid(root.size());
    }
    out.sort();
    return out;
}

// The installation's client number, quoted in the query that looks up its MSql row.
const QString kOwn = u"2'3"_s;
const QString kLogin = QStringLiteral(
    "[MSSQL]\nProvider=SQLOLEDB\nDataSource=srv\\office\n[1]\nUserID=dana\nPassWord=p;w\n");

QString Flags() {
    return u"%1%2%3%4"_s.arg(IsDocs() ? "D" : "-", IsBM() ? "B" : "-", IsOffice() ? "O" : "-",
                             IsZorva() ? "Z" : "-");
}

}  // namespace

class TestStartup : public test::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    // Expected: "help"; the request bytes, after "batch" and the client when --batch was given;
    // or "error: " and the usage error (an unknown option is tried on the built program).
    void options_data() {
        QTest::addColumn<QList<QByteArray>>("args");
        QTest::addColumn<QByteArray>("expected");
        using L = QList<QByteArray>;
        const auto row = [](const char* name, L args, const QByteArray& expected) {
            QTest::newRow(name) << args << expected;
        };
        const auto refused = [&row](const char* name, L args, const char* error) {
            row(name, L{"--batch", "--client", "1"} + args + L{"1\xA5p\xA5n"},
                "error: " + QByteArray(error));
        };
        row("request only", {"1\xA5/t/a.doc\xA5x"}, "1\xA5/t/a.doc\xA5x");
        row("split request joined", {"--batch", "--client", "1001", "1\xA5/t/my", "file.doc\xA5x"},
            "batch 1001 1\xA5/t/my file.doc\xA5x");
        row("options end at the request", {"1\xA5p\xA5n", "--batch"}, "1\xA5p\xA5n --batch");
        row("double dash", {"--batch", "--client", "1001", "--", "-1\xA5p\xA5n"},
            "batch 1001 -1\xA5p\xA5n");
        row("client after an equals sign", {"--batch", "--client=1001", "1\xA5p\xA5n"},
            "batch 1001 1\xA5p\xA5n");
        row("help", {"--help"}, "help");
        row("filing options without --batch", {"--client", "1", "1\xA5p\xA5n"},
            "error: the filing options need --batch");
        row("no value", {"--batch", "--client"}, "error: --client needs a value");
        refused("no such date", {"--created", "31-02-2026"}, "not a date DD-MM-YYYY: 31-02-2026");
        refused("reminder without a time", {"--reminder", "01-01-2027"},
                "not a reminder \"DD-MM-YYYY HH:MM\": 01-01-2027");
        refused("popup without a reminder", {"--popup"}, "--popup needs --reminder");
        refused("name and number", {"--name", "a", "--number"},
                "--name and --number exclude each other");
        refused("origin not a number", {"--origin", "x"}, "not a number: x");
        refused("unknown clash answer", {"--on-clash", "rename"},
                "--on-clash takes skip or overwrite, not: rename");
        refused("suggest with a client", {"--suggest"},
                "--suggest files nothing: it takes no --client or --case");
        refused("auto with a case", {"--client", "auto", "--case", "2"},
                "--client auto takes no --case");
    }

    void options() {
        QFETCH(QList<QByteArray>, args);
        const CommandLine cl = ParseCommandLine(args);
        const QByteArray found = !cl.error.isEmpty() ? "error: " + cl.error.toUtf8()
                                 : cl.help           ? QByteArray("help")
                                 : cl.batch
                                     ? "batch " + cl.filing.client.toUtf8() + ' ' + cl.request
                                     : cl.request;
        QTEST(found, "expected");
    }

    // "%D" stands for the document's path, "%M" for MainPath. A refusal is critical and ends the
    // run with 1, or 4 for the installation's; a report about the mode field is shown and the
    // request handled all the same. The broken installations miss one thing more than the checks
    // after theirs look at, so the refusal shown is the one of the first failing check.
    void request_data() {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("handled");
        const auto row = [](const char* name, const QString& text, const QString& message,
                            const QString& handled, int setup = kInstalled) {
            QTest::newRow(name) << setup << text << message << handled;
        };
        row("three fields", "1" + Y + "%D" + Y + "Letter", {}, "1|%D|Letter");
        row("fourth ignored", "2" + Y + "%D" + Y + "נושא" + Y + "x", {}, "2|%D|נושא");
        row("outer spaces trimmed", "  1" + Y + "%D" + Y + "Letter  ", {}, "1|%D|Letter");
        row("empty name", "1" + Y + "%D" + Y, {}, "1|%D|");
        row("mode half to even up", "1.5" + Y + "%D" + Y + "n", {}, "2|%D|n");
        row("mode not a number", "abc" + Y + "%D" + Y + "n", "13-Main-Type mismatch", "0|%D|n");
        row("mode out of range", "40000" + Y + "%D" + Y + "n", "6-Main-Overflow", "0|%D|n");
        row("two fields", "1" + Y + "%D", u"הפעלה לא חוקית של שרות זה"_s, "-");
        row("space before path", "1" + Y + " %D" + Y + "Letter", kBadCall + "\r\n %D", "-");
        row("pattern is no file", "1" + Y + "%D*" + Y + "Letter", kBadCall + "\r\n%D*", "-");
        row("no suite executable", "1", u"ספריית עבודה לא חוקית לעבודה עם התוסף\r\n%M"_s, "-",
            kNoExe);
        row("MainPath without VolnaGlobNum", "1", kNotIdentified, "-", kNoVolna);
    }

    void request() {
        QFETCH(int, setup);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, handled);
        test::MakeInstallation(Env(), setup != kNoExe, setup == kNoVolna ? "" : "23");
        for (QString* s : {&text, &message, &handled}) {
            s->replace(u"%D"_s, Env().Root() + u"/in/letter.docx"_s)
                .replace(u"%M"_s, Env().DataDir());
        }
        QString found;
        const int status = Run(text, found);
        QCOMPARE(found, handled);
        // The refusals of the installation go on with what to fix (tried on the program).
        QStringList texts = Ui().Texts();
        for (QString& t : texts) {
            t = t.section(u"\r\n"_s, 0, int(message.count(u"\r\n"_s)));
        }
        QCOMPARE(texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(status, setup != kInstalled ? kExitSettings : handled == u"-"_s ? 1 : 0);
        if (handled == QLatin1String("-")) {
            QCOMPARE(Ui().Messages().front().style, vbOKOnly | vbCritical);
        }
    }

    // A development run takes a fixed request, whatever the command line holds (its file exists
    // only on a developer's machine), and reads the per-user file alone, not the store.
    void developmentRun() {
        const QString document = test::MakeInstallation(Env());
        SaveSetting(u"Kavex32"_s, u"General"_s, u"MyUser"_s, u"3"_s);
        SaveSetting(u"Kavex32"_s, u"General"_s, u"MyUserName"_s, u"store"_s);
        qputenv("ZORVANE_DEVELOPMENT_RUN", "1");
        QString handled;
        QCOMPARE(Run(u"1"_s + Y + document + Y + u"n"_s, handled), 1);
        QVERIFY(IsDevelopmentRun());
        QCOMPARE(Ui().Texts(),
                 QStringList{kBadCall + "\r\nF:\\Ornit32\\DOCS\\TEMPLATES\\profil.doc"});
        QCOMPARE(handled, u"-"_s);
        QCOMPARE(MyUser(), u"7"_s);
        QCOMPARE(MyUserName(), QString());
    }

    // Where the per-user file is looked for, none of the folders there yet ("-": the variable
    // is not set). A LOCALAPPDATA not yet there is made and holds the file itself; the XDG data
    // folder, which a new account does not have yet, gets the suite's folder from the first run.
    void location_data() {
        QTest::addColumn<QString>("localAppData");
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LOCALAPPDATA")
            << u"/new/local"_s << u"/data"_s << u"/new/local/Kavex32R.txt"_s;
        QTest::newRow("XDG_DATA_HOME") << u"-"_s << u"/data"_s << u"/data/Zorvane/Kavex32R.txt"_s;
        QTest::newRow("new account")
            << u"-"_s << u"-"_s << u"/home/.local/share/Zorvane/Kavex32R.txt"_s;
    }

    void location() {
        QFETCH(QString, localAppData);
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        const auto set = [&](const char* name, const QString& folder) {
            return folder == u"-"_s ? qunsetenv(name)
                                    : qputenv(name, (Env().Root() + folder).toUtf8());
        };
        set("LOCALAPPDATA", localAppData);
        set("XDG_DATA_HOME", dataHome);
        set("HOME", u"/home"_s);
        const QString file = GetGlobalKeysFile(test::Told());
        QCOMPARE(file, Env().Root() + expected);
        QVERIFY(QFileInfo(file).dir().exists());
    }

    void noFallbackBeforeMainPath() {
        // A path inside a regular file: no folder can ever be made there.
        QVERIFY(test::WriteFile(Env().Root() + u"/plainfile"_s, "x"));
        qputenv("LOCALAPPDATA", (Env().Root() + u"/plainfile/sub"_s).toUtf8());
        const bool atRootBefore = QFileInfo::exists(u"/Def/UMR"_s);
        QCOMPARE(GetGlobalKeysFile(test::Told()), QString());
        QCOMPARE(GlobalKeysFileCache(), QString());
        QCOMPARE(QFileInfo::exists(u"/Def/UMR"_s), atRootBefore);
        QCOMPARE(ReadGlobalKeys(u"General"_s, u"MainPath"_s, test::Told()), QString());
        // Once MainPath is known the fallback folder is made and used; the failed attempts at the
        // unusable folder were reported.
        SetMainPath(Env().DataDir());
        QVERIFY(QDir().mkpath(Env().DataDir()));
        QCOMPARE(GetGlobalKeysFile(test::Told()), Env().DataDir() + u"/Def/UMR/Kavex32R.txt"_s);
        QVERIFY(!Ui().Texts().isEmpty());
        QVERIFY(test::WriteFile(GetGlobalKeysFile(test::Told()), "[General]\nMyUser=3\n"));
        QCOMPARE(ReadGlobalKeys(u"General"_s, u"MyUser"_s, test::Told()), u"3"_s);
    }

    // Each value from the store first, from the per-user file when the store lacks it.
    void basicParamsAndIdempotentWorkFolders() {
        QVERIFY(QDir().mkpath(Env().DataDir()));
        SaveSetting(u"Kavex32"_s, u"General"_s, u"MainPath"_s, Env().DataDir());
        SaveSetting(u"Kavex32"_s, u"General"_s, u"MyUser"_s, u"7"_s);
        QVERIFY(test::WriteFile(GlobalFile(),
                                "[General]\nMyUserName=\"דנה כהן\"\nVolnaGlobNum=23\nMyUser=9\n"));
        SetBasicParam(test::Told());
        QCOMPARE(MainPath(), Env().DataDir());
        QCOMPARE(MyUser(), u"7"_s);
        QCOMPARE(MyUserName(), u"דנה כהן"_s);
        QCOMPARE(VolnaGlobNum(), u"23"_s);
        const QStringList folders{"/Dat1",     "/Dat1/BakMDB",  "/Dat1/DTDef",
                                  "/Dat1/Def", "/Dat1/GDetDef", "/Dat1/Temp"};
        // Preparing again keeps what the folders hold.
        QVERIFY(test::WriteFile(Env().DataDir() + u"/Dat1/Temp/keep.txt"_s, "keep"));
        PrepareWorkDir(Env().DataDir() + u"/Dat1/"_s);
        QCOMPARE(GetWorkDir(), Env().DataDir() + u"/Dat1/"_s);
        QCOMPARE(Tree(Env().DataDir()), folders + QStringList{"/Dat1/Temp/keep.txt"});
    }

    void missingMainPathFolderIsReported() {
        QVERIFY(test::WriteFile(GlobalFile(), "[General]\nMainPath=" + Env().DataDir().toUtf8() +
                                                  "\nVolnaGlobNum=23\nMyUser=4\n"));
        SetBasicParam(test::Told());
        QCOMPARE(Ui().Texts(), QStringList{u"76-0--SetBasicParam-Path not found"_s});
        QCOMPARE(VolnaGlobNum(), u"23"_s);
        QVERIFY(!QFileInfo::exists(Env().DataDir()));
    }

    // Expected: provider|data source|user|password|flags, the flags as D, B, O, Z or -; or
    // "refused:" and what the refusal must name. The row is of this installation unless rowOf
    // names another; an empty ini is no file at all.
    void backEnd_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("rowOf");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const QString& ini, const char* flags,
                            const char* expected, const QString& rowOf = kOwn) {
            QTest::newRow(name) << ini << rowOf << flags << QString::fromUtf8(expected);
        };
        const char* all = "1, 1, 1, 1";
        const char* none = "0, 0, 0, 0";
        row("complete, own login", kLogin, all, "SQLOLEDB|srv\\office|dana|p;w|DBOZ");
        row("shared login 000, own password ignored",
            "[MSSQL]\nProvider=P\nDataSource=S\n[1]\nPassWord=own\n[000]\nUserID=office\n"
            "PassWord=shared\n",
            all, "P|S|office|shared|DBOZ");
        row("true written as -1", kLogin, "-1, 0, 0, -1", "SQLOLEDB|srv\\office|dana|p;w|D--Z");
        row("null reads as false", kLogin, "NULL, 1, NULL, NULL",
            "SQLOLEDB|srv\\office|dana|p;w|-B--");
        row("every flag false: the files", kLogin, none, "SQLOLEDB|srv\\office|dana|p;w|----");
        row("no file, every flag false: the files", {}, none, "||||----");
        row("no file, no row: the files", {}, all, "||||----", u"23"_s);
        row("a provider alone names no server", "[MSSQL]\nProvider=P\n", all, "P||||----", u"23"_s);
        row("no provider", "[MSSQL]\nDataSource=S\n[1]\nUserID=dana\nPassWord=p\n", all,
            "refused:Provider|[MSSQL]|MDOCS, BM, OFFICE, ZORVA");
        row("no login in either section",
            "[MSSQL]\nProvider=P\nDataSource=S\n[2]\nUserID=other\n[000]\nPassWord=y\n",
            "0, 1, 0, 0", "refused:UserID|[1]|[000]|BM");
        row("no file", {}, "0, 0, 1, 0", "refused:MSSQLSetting.INI|OFFICE");
        row("no row for this installation", kLogin, all, "refused:MSql|ClientID|2'3|srv\\office",
            u"23"_s);
    }

    void backEnd() {
        QFETCH(QString, ini);
        QFETCH(QString, rowOf);
        QFETCH(QString, row);
        QFETCH(QString, expected);
        Sample(ini);
        SetRow(rowOf, row);
        try {
            GetMSSQLParam(test::Told());
        } catch (const SettingsRefusal& refusal) {
            QVERIFY2(expected.startsWith(u"refused:"_s), qPrintable(refusal.Text()));
            for (const QString& name : expected.mid(8).split(u'|')) {
                QVERIFY2(refusal.Text().contains(name),
                         qPrintable(name + u": "_s + refusal.Text()));
            }
            QCOMPARE(Flags(), u"----"_s);
            return;
        }
        QCOMPARE(QStringList({Provider(), DataSource(), UserID(), PassWord(), Flags()})
                     .join(QLatin1Char('|')),
                 expected);
    }

    // The dialog reads the settings again when it loads; a flag once set is not taken back.
    void flagStaysSet() {
        Sample(kLogin);
        SetRow(kOwn, u"0, 1, 1, 0"_s);
        GetMSSQLParam(test::Told());
        QCOMPARE(Flags(), u"-BO-"_s);
        SetRow(kOwn, u"1, 0, 0, 0"_s);
        GetMSSQLParam(test::Told());
        QCOMPARE(Flags(), u"DBO-"_s);
    }

    // Every column is read before a flag is set: a row that cannot be read sets none, and
    // where the documents go is then unknown, so the request is refused; the login read
    // before stays.
    void rowWithoutAFlagColumn() {
        Sample(kLogin);
        SetRow(kOwn, u"1, 1, 1, 1"_s);
        test::Execute(u"MAIN"_s, u"ALTER TABLE MSql DROP COLUMN IsZorva"_s);
        QString text;
        try {
            GetMSSQLParam(test::Told());
        } catch (const SettingsRefusal& refusal) {
            text = refusal.Text();
        }
        QVERIFY2(text.contains(u"-0-GetMSSQLParam-"_s) &&
                     text.contains(Env().DataDir() + u"/MAIN.MDB"_s),
                 qPrintable(text));
        QCOMPARE(Flags(), u"----"_s);
        QCOMPARE(UserID(), u"dana"_s);
        QCOMPARE(DataSource(), u"srv\\office"_s);
    }

  private:
    QString GlobalFile() const { return Env().LocalAppData() + u"/Zorvane/Kavex32R.txt"_s; }
    // A sample installation with this login file, the state pointing at it.
    void Sample(const QString& ini) {
        SampleOptions options;
        options.writeSettings = false;
        CreateSampleInstallation(Env().DataDir(), options);
        SetMainPath(Env().DataDir());
        SetMyUser(u"1"_s);
        SetVolnaGlobNum(kOwn);
        if (!ini.isEmpty()) {
            QVERIFY(test::WriteFile(Env().DataDir() + u"/Def/MSSQLSetting.INI"_s, ini.toUtf8()));
        }
    }
    // The MSql row of a client number; values: IsDocs, IsBM, IsOffice, IsZorva.
    static void SetRow(const QString& client, const QString& values) {
        test::Execute(u"MAIN"_s, u"DELETE FROM MSql WHERE ClientID=?"_s, {client});
        test::Execute(u"MAIN"_s,
                      "INSERT INTO MSql (ClientID, IsDocs, IsBM, IsOffice, IsZorva) VALUES (?, " +
                          values + ")",
                      {client});
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
