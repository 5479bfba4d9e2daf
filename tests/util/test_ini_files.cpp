// The suite's text files as Windows and administrators write them: the INI reader against
// the cases of Windows' own profile functions and the encodings and line ends of real
// files; the per-user settings store read raw and saved one line at a time, compared byte
// by byte; and names of an installation found without case.
#include <QStringEncoder>
#include <QtTest>

#include "machine.h"
#include "test_case.h"
#include "test_files.h"
#include "util/file_utils.h"
#include "util/hebrew_text.h"
#include "util/ini_reader.h"
#include "util/path_case.h"
#include "util/settings_store.h"

using namespace zv;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray Utf16(const QString& text, QStringConverter::Encoding encoding) {
    return QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(text);
}

QByteArray Ansi(const QString& text) {
    return EncodeWindows1255(text);
}

// A store as an administrator keeps it: a comment, a section the add-in does not know,
// and values the suite's users have.
const QString kStore =
    u"; Kavex32, kept by the office\r\n"
    u"[Grid]\r\n"
    u"Width=7\r\n"
    u"\r\n"
    u"[General]\r\n"
    u"MyUserName=עו\"ד דנה כהן\r\n"
    u"MainPath=D:\\Data\\Zorvane\r\n"
    u"Title=כהן; לוי, שות'\r\n"
    u"Quoted=\"x\"\r\n"
    u"  Note =  a, b ;c  \r\n"
    u"#Hidden=1\r\n"
    u"\r\n"
    u"[Unknown]\r\n"
    u"MainPath=elsewhere\r\n"_s;

QString StoreFile() {
    return SettingsStoreFile(u"Kavex32"_s);
}

}  // namespace

class TestIniFiles : public test::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    // Every byte of the Hebrew code page as the system's own converter reads it (U+FFFD where
    // it has no character), and back.
    void windows1255AsTheSystemReadsIt() {
        for (int b = 0; b < 256; ++b) {
            const std::optional<char16_t> system = test::SystemReadsWindows1255(uchar(b));
            const QByteArray byte(1, char(b));
            const QString text = DecodeWindows1255(byte);
            QCOMPARE(text, QString(QChar(system.value_or(char16_t(0xFFFD)))));
            QCOMPARE(EncodeWindows1255(text), system ? byte : QByteArray("?"));
        }
        QCOMPARE(EncodeWindows1255(u"שלום ¥ \u05D0\u05BC"_s),
                 QByteArray("\xF9\xEC\xE5\xED \xA5 \xE0\xCC"));
        QCOMPARE(EncodeWindows1255(u"\u0416"_s), QByteArray("?"));
    }

    void readIni_data() {
        QTest::addColumn<QByteArray>("content");  // null: no file
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const auto row = [](const QString& name, const QByteArray& content, const char* section,
                            const char* key, const QString& expected) {
            QTest::newRow(qPrintable(name))
                << content << QString::fromUtf8(section) << QString::fromUtf8(key) << expected;
        };

        // The file of Windows' own tests of GetPrivateProfileString, with CR LF and with CR
        // alone, and the cases of those tests that a reader of one value meets.
        const QByteArray wine =
            "[section1]\r\nname1=val1\r\nname2=\"val2\"\r\nname3\r\nname4=a\r\n[section2]\r\n";
        QByteArray wineCr = wine;
        wineCr.replace("\r\n", "\r");
        for (const auto& [ends, content] : {std::pair{"CR LF", wine}, std::pair{"CR", wineCr}}) {
            const QLatin1String lineEnds(ends);
            const auto in = [lineEnds](const char* name) {
                return u"%1, %2"_s.arg(lineEnds, QLatin1String(name));
            };
            row(in("value"), content, "section1", "name1", u"val1"_s);
            row(in("quotes stripped"), content, "section1", "name2", u"val2"_s);
            row(in("key without case"), content, "section1", "NaMe1", u"val1"_s);
            row(in("line without equals is no key"), content, "section1", "name3", u""_s);
            row(in("one character"), content, "section1", "name4", u"a"_s);
            row(in("missing key"), content, "section1", "notakey", u""_s);
            row(in("missing section"), content, "notasection", "name1", u""_s);
            row(in("section without keys"), content, "section2", "DoesntExist", u""_s);
            row(in("last section ends the file"), content, "section2", "name1", u""_s);
        }
        row(u"section name between blanks"_s, "[ section1 ]\r\nk=1\r\n[section2]\r\n[section3]\r\n",
            "SECTION1", "k", u"1"_s);
        const QByteArray loose =
            "\r\nkey=val_no_section\r\n[]\r\nkey=val_e_section\r\n[s]\r\n=val_no_key\r\n[t]\r\n";
        row(u"key before any section"_s, loose, "t", "key", u""_s);
        row(u"empty key name"_s, loose, "s", "key", u""_s);
        row(u"missing file"_s, QByteArray(), "section1", "name1", u""_s);

        // Files as the suite's offices write them.
        const QString server = u"[MSSQL]\r\nProvider=SQLOLEDB\r\nDataSource=שרת\\SQL\r\n"_s;
        row(u"UTF-16 little-endian with its mark"_s, Utf16(server, QStringConverter::Utf16LE),
            "mssql", "DataSource", u"שרת\\SQL"_s);
        row(u"UTF-16 big-endian with its mark"_s, Utf16(server, QStringConverter::Utf16BE), "MSSQL",
            "Provider", u"SQLOLEDB"_s);
        row(u"UTF-8 with its mark"_s, "\xEF\xBB\xBF" + server.toUtf8(), "MSSQL", "DataSource",
            u"שרת\\SQL"_s);
        row(u"Windows-1255"_s, Ansi(server), "MSSQL", "DataSource", u"שרת\\SQL"_s);
        row(u"LF alone"_s, "[000]\nUserID=sa\nPassWord=x\n", "000", "PassWord", u"x"_s);
        row(u"Ctrl-Z after the last value"_s, "[000]\r\nUserID=sa\r\nPassWord=k5\x1A", "000",
            "PassWord", u"k5"_s);
        row(u"Ctrl-Z after the last line"_s, "[000]\r\nUserID=sa\r\n\x1A", "000", "UserID",
            u"sa"_s);

        // Names, blanks, quotes and lengths.
        row(u"section chosen"_s,
            "[General]\r\nMainPath=D:\\Data\r\nMyUser=7\r\n[Other]\r\nMyUser=9\r\n", "other",
            "MyUser", u"9"_s);
        row(u"first key wins"_s, "[G]\nk=1\nK=2\n", "G", "k", u"1"_s);
        row(u"first section wins"_s, "[G]\na=1\n[g]\nb=2\n", "G", "b", u""_s);
        row(u"blanks trimmed"_s, "  [ G ]  \n  key   =   a b  \t\n", "G", "key", u"a b"_s);
        row(u"blanks inside quotes kept"_s, "[G]\nk=\" x \"\n", "G", "k", u" x "_s);
        row(u"single quotes stripped"_s, "[G]\nk='y'\n", "G", "k", u"y"_s);
        row(u"unmatched quotes kept"_s, "[G]\nk=\"y'\n", "G", "k", u"\"y'"_s);
        row(u"no unescaping, no comments in values"_s, "[G]\nk=a\\tb, c;d\n", "G", "k",
            u"a\\tb, c;d"_s);
        row(u"empty value is the value"_s, "[G]\nk=\nk=2\n", "G", "k", u""_s);
        row(u"cut at 511"_s, "[G]\nk=" + QByteArray(600, 'x'), "G", "k", QString(511, u'x'));
        const QString hebrew(600, QChar(0x05D0));
        row(u"cut in characters"_s, "[G]\nk=" + hebrew.toUtf8(), "G", "k", hebrew.left(511));
    }

    void readIni() {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        const QString file = Env().Root() + u"/MSSQLSetting.INI"_s;
        QVERIFY(content.isNull() || test::WriteFile(file, content));
        QTEST(ReadINI(section, key, file, test::Told()), "expected");
    }

    void readStore_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");  // null: missing

        const struct {
            const char* name;
            const char* section;
            const char* key;
            QString expected;
        } values[] = {
            {"gershayim", "General", "MyUserName", u"עו\"ד דנה כהן"_s},
            {"the line after gershayim", "General", "MainPath", u"D:\\Data\\Zorvane"_s},
            {"semicolon, comma, apostrophe", "General", "Title", u"כהן; לוי, שות'"_s},
            {"quotes kept", "General", "Quoted", u"\"x\""_s},
            {"blanks around names and values", "GENERAL", "note", u"a, b ;c"_s},
            {"comment line is no key", "General", "#Hidden", {}},
            {"another section", "Grid", "Width", u"7"_s},
            {"missing key", "General", "Width", {}},
        };
        for (const auto& v : values) {
            // UTF-16 as Notepad saves a file "Unicode".
            for (const auto& [encoding, bytes] :
                 {std::pair{"UTF-8", kStore.toUtf8()}, std::pair{"Windows-1255", Ansi(kStore)},
                  std::pair{"UTF-16LE", Utf16(kStore, QStringConverter::Utf16LE)},
                  std::pair{"UTF-16BE", Utf16(kStore, QStringConverter::Utf16BE)}}) {
                QTest::newRow(
                    qPrintable(u"%1, %2"_s.arg(QLatin1String(v.name), QLatin1String(encoding))))
                    << bytes << QString::fromLatin1(v.section) << QString::fromLatin1(v.key)
                    << v.expected;
            }
        }
    }

    void readStore() {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QVERIFY(test::WriteFile(StoreFile(), content));
        QCOMPARE(GetSetting(u"KAVEX32"_s, section, key, u"<missing>"_s),
                 expected.isNull() ? u"<missing>"_s : expected);
    }

    void saveStore_data() {
        QTest::addColumn<QByteArray>("before");  // null: no file yet
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        const auto row = [](const char* name, const QByteArray& before, const char* section,
                            const char* key, const QString& value, const QByteArray& after) {
            QTest::newRow(name) << before << QString::fromLatin1(section)
                                << QString::fromLatin1(key) << value << after;
        };
        const QByteArray store = kStore.toUtf8();
        row("value replaced in its line", store, "grid", "width", u"1"_s,
            QByteArray(store).replace("Width=7", "Width=1"));
        row("raw value, the key's spelling kept", store, "General", "NOTE", u"עו\"ד; ב, \\ג"_s,
            QByteArray(store).replace(u"  Note =  a, b ;c  "_s.toUtf8(),
                                      u"  Note =עו\"ד; ב, \\ג"_s.toUtf8()));
        row("new key after its section's last line", store, "General", "AddInOnLakTik", u"1"_s,
            QByteArray(store).replace("#Hidden=1\r\n", "#Hidden=1\r\nAddInOnLakTik=1\r\n"));
        row("new section at the end", store, "Fonts", "Size", u"8"_s,
            store + "[Fonts]\r\nSize=8\r\n");
        row("no line break at the end", "[General]\nA=1", "General", "B", u"2"_s,
            "[General]\nA=1\nB=2\n");
        row("no line break at the end of another section", "[General]\nA=1\n[Grid]\nW=7", "General",
            "B", u"2"_s, "[General]\nA=1\nB=2\n[Grid]\nW=7");
        row("line break in a value", "[General]\nA=1\n", "General", "A", u"x\r\ny"_s,
            "[General]\nA=x  y\n");
        row("mark of UTF-8 kept", "\xEF\xBB\xBFMyUser=0\n[General]\nMyUser=1\n", "General",
            "MyUser", u"2"_s, "\xEF\xBB\xBFMyUser=0\n[General]\nMyUser=2\n");
        row("first key of a duplicated section", "[General]\nA=1\nA=2\n[General]\nA=3\n", "General",
            "a", u"9"_s, "[General]\nA=9\nA=2\n[General]\nA=3\n");
        row("no file yet", QByteArray(), "General", "AddInOnLakTik", u"0"_s,
            "[General]\nAddInOnLakTik=0\n");
        const QByteArray ansi = Ansi(kStore);
        row("Windows-1255 stays Windows-1255", ansi, "General", "MyUserName", u"משה"_s,
            QByteArray(ansi).replace(Ansi(u"MyUserName=עו\"ד דנה כהן"_s),
                                     Ansi(u"MyUserName=משה"_s)));
        row("Windows-1255 that cannot hold the value becomes UTF-8", ansi, "Grid", "Width",
            u"€ ✓"_s, QByteArray(store).replace("Width=7", u"Width=€ ✓"_s.toUtf8()));
        for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
            row(encoding == QStringConverter::Utf16LE
                    ? "UTF-16 stays UTF-16 with its mark, little-endian"
                    : "UTF-16 stays UTF-16 with its mark, big-endian",
                Utf16(kStore, encoding), "General", "AddInOnLakTik", u"1"_s,
                Utf16(QString(kStore).replace(u"#Hidden=1\r\n"_s,
                                              u"#Hidden=1\r\nAddInOnLakTik=1\r\n"_s),
                      encoding));
        }
    }

    void saveStore() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QVERIFY(before.isNull() || test::WriteFile(StoreFile(), before));
        const QString mainPath = GetSetting(u"Kavex32"_s, u"General"_s, u"MainPath"_s);
        QVERIFY(SaveSetting(u"Kavex32"_s, section, key, value));
        QTEST(test::ReadFile(StoreFile()).toLatin1(), "after");
        // What the file said before still reads the same.
        QCOMPARE(GetSetting(u"Kavex32"_s, u"General"_s, u"MainPath"_s), mainPath);
    }

    // The store as the program uses it, whatever holds it (the registry on Windows): one value
    // changed, the others read as they were.
    void storeOneValueChanged() {
        QVERIFY(!SettingsStoreExists(u"Kavex32"_s));
        QVERIFY(SaveSetting(u"Kavex32"_s, u"General"_s, u"MainPath"_s, u"D:\\Data"_s));
        QVERIFY(SettingsStoreExists(u"KAVEX32"_s));
        QVERIFY(SaveSetting(u"Kavex32"_s, u"General"_s, u"MyUserName"_s, u"עו\"ד דנה כהן"_s));
        QVERIFY(SaveSetting(u"Kavex32"_s, u"Grid"_s, u"AddInOnLakTik"_s, u"0"_s));
        QVERIFY(SaveSetting(u"KAVEX32"_s, u"GENERAL"_s, u"myusername"_s, u"כהן; לוי, שות'"_s));
        QCOMPARE(GetSetting(u"kavex32"_s, u"General"_s, u"MyUserName"_s), u"כהן; לוי, שות'"_s);
        QCOMPARE(GetSetting(u"Kavex32"_s, u"General"_s, u"MainPath"_s), u"D:\\Data"_s);
        QCOMPARE(GetSetting(u"Kavex32"_s, u"Grid"_s, u"AddInOnLakTik"_s), u"0"_s);
        QCOMPARE(GetSetting(u"Kavex32"_s, u"General"_s, u"AddInOnLakTik"_s, u"none"_s), u"none"_s);

        // The copy kept before the sample tool writes over a user's store holds all of it.
        QVERIFY(!CopySettingsStore(u"Kavex32"_s, u"2026-12-08-093000"_s).isEmpty());
        QVERIFY(SaveSetting(u"Kavex32"_s, u"General"_s, u"MainPath"_s, u"/srv/sample"_s));
        const QString copy = u"Kavex32.2026-12-08-093000"_s;
        QCOMPARE(GetSetting(copy, u"General"_s, u"MainPath"_s), u"D:\\Data"_s);
        QCOMPARE(GetSetting(copy, u"General"_s, u"MyUserName"_s), u"כהן; לוי, שות'"_s);
        QCOMPARE(GetSetting(copy, u"Grid"_s, u"AddInOnLakTik"_s), u"0"_s);
    }

    void storeFileLocation() {
        QCOMPARE(SettingsStoreFile(u"KAVEX32"_s), Env().ConfigHome() + u"/zorvane/kavex32.ini"_s);
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(SettingsStoreFile(u"Kavex32"_s),
                 QDir::homePath() + u"/.config/zorvane/kavex32.ini"_s);
    }

    void pathIgnoringCase_data() {
        QTest::addColumn<QString>("asked");     // below the temporary folder
        QTest::addColumn<QString>("expected");  // null: asked, unchanged

        QTest::newRow("exact name") << u"inst/ZORVANE.EXE"_s << QString();
        QTest::newRow("file in another case") << u"inst/Zorvane.Exe"_s << u"inst/ZORVANE.EXE"_s;
        QTest::newRow("folder and file in another case")
            << u"inst/Def/MSSQLSetting.INI"_s << u"inst/DEF/MSSQLSetting.ini"_s;
        QTest::newRow("every folder of the path") << u"INST/MDOCS.MDB"_s << u"inst/mdocs.mdb"_s;
        QTest::newRow("Windows separators")
            << u"inst\\def\\mssqlsetting.ini"_s << u"inst/DEF/MSSQLSetting.ini"_s;
        QTest::newRow("a folder") << u"inst/def"_s << u"inst/DEF"_s;
        QTest::newRow("missing file in a folder in another case")
            << u"inst/Def/none.ini"_s << u"inst/DEF/none.ini"_s;
        QTest::newRow("missing folder on the way")
            << u"INST/dat1/Def/MSSQLSetting.ini"_s << u"inst/dat1/Def/MSSQLSetting.ini"_s;
        QTest::newRow("nothing of it there") << u"none/Def"_s << QString();
    }

    void pathIgnoringCase() {
        QFETCH(QString, asked);
        QFETCH(QString, expected);
        const QString root = Env().Root() + u'/';
        for (const char* file :
             {"inst/ZORVANE.EXE", "inst/DEF/MSSQLSetting.ini", "inst/mdocs.mdb"}) {
            QVERIFY(test::WriteFile(root + QLatin1String(file), "1"));
        }
        QCOMPARE(PathIgnoringCase(root + asked),
                 expected.isNull() ? root + asked : DiskPath(root + expected));
    }
};

QTEST_MAIN(TestIniFiles)
#include "test_ini_files.moc"
