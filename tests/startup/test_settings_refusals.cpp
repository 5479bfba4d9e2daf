// Broken settings as an office administrator leaves them, run through the built program in
// --batch: each is refused with the setting to fix and the file it is read from, exit status
// 4, nothing filed anywhere and the source kept; settings that say "files" file into the
// files, and none that says "server" ever does.
#include <QRegularExpression>
#include <QStringEncoder>
#include <QtTest>
#include <functional>

#include "filing_fixture.h"
#include "run_tool.h"
#include "test_files.h"
#include "test_server.h"
#include "util/settings_store.h"
#include "util/state.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Where the broken settings live in one fixture's installation.
struct Places {
    QString data, store, fallback, ini, main;
};

using Break = std::function<void(const Places&)>;

QString Text(const QString& path) {
    return QString::fromUtf8(Content(path));
}

void Write(const QString& path, const QString& text) {
    QVERIFY(WriteFile(path, text.toUtf8()));
}

// The file without its lines that set key.
void DropKey(const QString& path, const QString& key) {
    Write(path, Text(path).remove(QRegularExpression(u"(?m)^"_s + key + u"=.*\\n"_s)));
}

void OnMain(const QString& sql) {
    const Ran r = Run(u"sqlite3"_s, {u"-bail"_s, QDir(MainPath()).filePath(u"MAIN.MDB"_s), sql});
    QVERIFY2(r.code == 0, qPrintable(r.err));
}

int LocalDocs(const QString& data) {
    return Run(u"sqlite3"_s, {data + u"/MDOCS.MDB"_s, u"SELECT count(*) FROM DOCS"_s}).out.toInt();
}

// The rows of the installation's server database MDOCS, with the login read at start.
int ServerDocs() {
    return IsDocs() ? int(Rows(u"MDOCS"_s, u"SELECT ID FROM DOCS"_s).size()) : 0;
}

// The server's host (the cluster's socket folder), without its port.
QString Host() {
    return DataSource().section(u',', 0, 0);
}

const QString kNotIdentified = u"אין זיהוי של עבודה בזורבן במחשב זה"_s;
const QString kServerRefused = u"הגדרות השרת אינן תקינות, המסמך לא תויק"_s;

}  // namespace

Q_DECLARE_METATYPE(Break)

class TestSettingsRefusals : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Expected: the exit status; for a refusal its first line and what the message must name
    // ("{store}" and the like stand for the installation's files and server). A filing leaves
    // its row on the server when the installation's documents are there, else in MDOCS.MDB.
    void brokenSettings_data() {
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<Break>("breakIt");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QStringList>("names");
        const auto row = [](const char* name, bool onServer, Break b, int status,
                            const QString& first = {}, const QStringList& names = {}) {
            QTest::newRow(name) << onServer << b << status << first << names;
        };
        const auto noStore = [](const Places& p) { QVERIFY(QFile::remove(p.store)); };

        row("no settings store and no settings file", false, noStore, 4, kNotIdentified,
            {u"MainPath"_s, u"VolnaGlobNum"_s, u"{store}"_s, u"{fallback}"_s});
        row("a store without VolnaGlobNum", false,
            [](const Places& p) { DropKey(p.store, u"VolnaGlobNum"_s); }, 4, kNotIdentified,
            {u"VolnaGlobNum"_s, u"{store}"_s, u"{fallback}"_s});
        row("VolnaGlobNum under another section of the store", false,
            [](const Places& p) {
                DropKey(p.store, u"VolnaGlobNum"_s);
                Write(p.store, Text(p.store) + u"[Genral]\nVolnaGlobNum=23\n"_s);
            },
            4, kNotIdentified, {u"VolnaGlobNum"_s, u"[Genral]"_s, u"{store}"_s});
        row("the settings file with the keys under the application's name", false,
            [=](const Places& p) {
                noStore(p);
                Write(p.fallback,
                      u"[Kavex32]\r\nMainPath="_s + p.data + u"\r\nVolnaGlobNum=23\r\n"_s);
            },
            4, kNotIdentified, {u"MainPath"_s, u"[Kavex32]"_s, u"{fallback}"_s});
        row(
            "a store saved by Notepad as Unicode is read", false,
            [](const Places& p) {
                QVERIFY(WriteFile(p.store, QStringEncoder(QStringConverter::Utf16LE,
                                                          QStringConverter::Flag::WriteBom)
                                               .encode(Text(p.store))));
            },
            0);
        row("MainPath without Zorvane.Exe", false,
            [](const Places& p) { QVERIFY(QFile::remove(p.data + u"/Zorvane.Exe"_s)); }, 4,
            u"ספריית עבודה לא חוקית לעבודה עם התוסף"_s,
            {u"{data}"_s, u"Zorvane.Exe"_s, u"MainPath"_s, u"{store}"_s});
        row(
            "no server named and no MSql row: the files", false,
            [](const Places&) { OnMain(u"DELETE FROM MSql"_s); }, 0);
        row(
            "a server named and every flag false: the files", false,
            [](const Places& p) {
                Write(p.ini,
                      u"[MSSQL]\nProvider=PostgreSQL\nDataSource=/nowhere,1\n[000]\n"
                      "UserID=office\n"_s);
            },
            0);

        row("documents on the server without MSSQLSetting.INI", true,
            [](const Places& p) { QVERIFY(QFile::remove(p.ini)); }, 4, kServerRefused,
            {u"{ini}"_s, u"MDOCS"_s, u"MSql"_s, u"{main}"_s});
        row("no UserID", true, [](const Places& p) { DropKey(p.ini, u"UserID"_s); }, 4,
            kServerRefused, {u"UserID"_s, u"[000]"_s, u"[1]"_s, u"{ini}"_s});
        row("no Provider", true, [](const Places& p) { DropKey(p.ini, u"Provider"_s); }, 4,
            kServerRefused, {u"Provider"_s, u"[MSSQL]"_s, u"{ini}"_s});
        row("a provider the program does not know", true,
            [](const Places& p) {
                Write(p.ini, Text(p.ini).replace(u"Provider=PostgreSQL"_s, u"Provider=Jet.4"_s));
            },
            4, kServerRefused, {u"Provider=Jet.4"_s, u"[MSSQL]"_s, u"{ini}"_s});
        row("no DataSource", true, [](const Places& p) { DropKey(p.ini, u"DataSource"_s); }, 4,
            kServerRefused, {u"DataSource"_s, u"[MSSQL]"_s, u"{ini}"_s});
        row("a complete server login and no MSql row", true,
            [](const Places&) { OnMain(u"DELETE FROM MSql"_s); }, 4, kServerRefused,
            {u"MSql"_s, u"ClientID"_s, u"{main}"_s, u"{ini}"_s});
        row("MAIN.MDB without its MSql table", true,
            [](const Places&) { OnMain(u"DROP TABLE MSql"_s); }, 4, kServerRefused,
            {u"GetMSSQLParam"_s, u"{main}"_s});
        row("a server that does not answer", true,
            [](const Places& p) {
                Write(p.ini, Text(p.ini).replace(DataSource(), Host() + u",1"_s));
            },
            4, kServerRefused, {u"{host}"_s, u"בפורט 1,"_s, u"MDOCS{client}"_s, u"{ini}"_s});
        row(
            "a complete server installation files on the server", true, [](const Places&) {}, 0);
    }

    void brokenSettings() {
        QFETCH(bool, onServer);
        QFETCH(Break, breakIt);
        QFETCH(int, status);
        QFETCH(QString, firstLine);
        QFETCH(QStringList, names);
        if (onServer) {
            ZV_REQUIRE_TEST_SERVER(TestServerOptions());
        }
        FilingFixture f(onServer);
        const Places places{f.DataDir(), SettingsStoreFile(u"Kavex32"_s),
                            qEnvironmentVariable("LOCALAPPDATA") + u"/Zorvane/Kavex32R.txt"_s,
                            f.DataDir() + u"/Def/MSSQLSetting.INI"_s, f.DataDir() + u"/MAIN.MDB"_s};
        breakIt(places);
        const QString source = f.Source(u"letter.pdf"_s, "pdf");
        const int serverBefore = ServerDocs();

        const ProcessResult r = f.RunBatch({u"--client"_s, u"1001"_s}, 1, source, u"מכתב"_s);

        QVERIFY2(r.status == status, qPrintable(r.err));
        if (status == 0) {
            QCOMPARE(r.out, f.Docs() + u"/DOC1001/מכתב.pdf\n"_s);
            QCOMPARE(LocalDocs(f.DataDir()), onServer ? 0 : 1);
            QCOMPARE(ServerDocs() - serverBefore, onServer ? 1 : 0);
            return;
        }
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.section(u'\n', 0, 0) == firstLine, qPrintable(r.err));
        for (QString name : names) {
            name.replace(u"{store}"_s, places.store)
                .replace(u"{fallback}"_s, places.fallback)
                .replace(u"{data}"_s, places.data)
                .replace(u"{ini}"_s, places.ini)
                .replace(u"{main}"_s, places.main)
                .replace(u"{host}"_s, Host())
                .replace(u"{client}"_s, VolnaGlobNum());
            QVERIFY2(r.err.contains(name), qPrintable(name + u" is not named in:\n"_s + r.err));
        }
        QVERIFY(QFileInfo::exists(source));
        QVERIFY(!QFileInfo::exists(f.Docs() + u"/DOC1001/מכתב.pdf"_s));
        QCOMPARE(LocalDocs(f.DataDir()), 0);
        QCOMPARE(ServerDocs(), serverBefore);
    }
};

QTEST_MAIN(TestSettingsRefusals)
#include "test_settings_refusals.moc"
