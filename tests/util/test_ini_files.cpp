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

        // The file of Windows' own tests of GetPrivateProfileString, with CR LF and with CR
        // alone, and the cases of those tests that a reader of one value meets.
        const QByteArray wine =
            "[section1]\r\nname1=val1\r\nname2=\"val2\"\r\nname3\r\nname4=a\r\n[section2]\r\n";
        QByteArray wineCr = wine;
        wineCr.replace("\r\n", "\r");
        for (const auto& variant : {std::pair{"CR LF", wine}, std::pair{"CR", wineCr}}) {
            const char* ends = variant.first;
            const QByteArray& content = variant.second;
            const auto row = [ends](const char* name) {
                return &QTest::newRow(
                    qPrintable(u"%1, %2"_s.arg(QLatin1String(ends), QLatin1String(name))));
            };
            *row("value") << content << u"section1"_s << u"name1"_s << u"val1"_s;
            *row("quotes stripped") << content << u"section1"_s << u"name2"_s << u"val2"_s;
            *row("key without case") << content << u"section1"_s << u"NaMe1"_s << u"val1"_s;
            *row("line without equals is no key")
                << content << u"section1"_s << u"name3"_s << u""_s;
            *row("one character") << content << u"section1"_s << u"name4"_s << u"a"_s;
            *row("missing key") << content << u"section1"_s << u"notakey"_s << u""_s;
            *row("missing section") << content << u"notasection"_s << u"name1"_s << u""_s;
            *row("section without keys") << content << u"section2"_s << u"DoesntExist"_s << u""_s;
            *row("last section ends the file") << content << u"section2"_s << u"name1"_s << u""_s;
        }
        const QByteArray names = "[ section1 ]\r\nk=1\r\n[section2]\r\n[section3]\r\n";
        QTest::newRow("section name between blanks") << names << u"SECTION1"_s << u"k"_s << u"1"_s;
        const QByteArray loose =
            "\r\nkey=val_no_section\r\n[]\r\nkey=val_e_section\r\n[s]\r\n=val_no_key\r\n[t]\r\n";
        QTest::newRow("key before any section") << loose << u"t"_s << u"key"_s << u""_s;
        QTest::newRow("empty key name") << loose << u"s"_s << u"key"_s << u""_s;
        QTest::newRow("missing file") << QByteArray() << u"section1"_s << u"name1"_s << u""_s;

        // Files as the suite's offices write them.
        const QString server = u"[MSSQL]\r\nProvider=SQLOLEDB\r\nDataSource=שרת\\SQL\r\n"_s;
        QTest::newRow("UTF-16 little-endian with its mark")
            << Utf16(server, QStringConverter::Utf16LE) << u"mssql"_s << u"DataSource"_s
            << u"שרת\\SQL"_s;
        QTest::newRow("UTF-16 big-endian with its mark")
            << Utf16(server, QStringConverter::Utf16BE) << u"MSSQL"_s << u"Provider"_s
            << u"SQLOLEDB"_s;
        QTest::newRow("UTF-8 with its mark")
            << "\xEF\xBB\xBF" + server.toUtf8() << u"MSSQL"_s << u"DataSource"_s << u"שרת\\SQL"_s;
        QTest::newRow("Windows-1255")
            << Ansi(server) << u"MSSQL"_s << u"DataSource"_s << u"שרת\\SQL"_s;
        QTest::newRow("LF alone") << QByteArray("[000]\nUserID=sa\nPassWord=x\n") << u"000"_s
                                  << u"PassWord"_s << u"x"_s;
        QTest::newRow("Ctrl-Z after the last value")
            << QByteArray("[000]\r\nUserID=sa\r\nPassWord=k5\x1A") << u"000"_s << u"PassWord"_s
            << u"k5"_s;
        QTest::newRow("Ctrl-Z after the last line")
            << QByteArray("[000]\r\nUserID=sa\r\n\x1A") << u"000"_s << u"UserID"_s << u"sa"_s;

        // Names, blanks, quotes and lengths.
        const QByteArray basic =
            "[General]\r\nMainPath=D:\\Data\r\nMyUser=7\r\n[Other]\r\nMyUser=9\r\n";
        QTest::newRow("section chosen") << basic << u"other"_s << u"MyUser"_s << u"9"_s;
        QTest::newRow("first key wins")
            << QByteArray("[G]\nk=1\nK=2\n") << u"G"_s << u"k"_s << u"1"_s;
        QTest::newRow("first section wins")
            << QByteArray("[G]\na=1\n[g]\nb=2\n") << u"G"_s << u"b"_s << u""_s;
        QTest::newRow("blanks trimmed")
            << QByteArray("  [ G ]  \n  key   =   a b  \t\n") << u"G"_s << u"key"_s << u"a b"_s;
        QTest::newRow("blanks inside quotes kept")
            << QByteArray("[G]\nk=\" x \"\n") << u"G"_s << u"k"_s << u" x "_s;
        QTest::newRow("single quotes stripped")
            << QByteArray("[G]\nk='y'\n") << u"G"_s << u"k"_s << u"y"_s;
        QTest::newRow("unmatched quotes kept")
            << QByteArray("[G]\nk=\"y'\n") << u"G"_s << u"k"_s << u"\"y'"_s;
        QTest::newRow("no unescaping, no comments in values")
            << QByteArray("[G]\nk=a\\tb, c;d\n") << u"G"_s << u"k"_s << u"a\\tb, c;d"_s;
        QTest::newRow("empty value is the value")
            << QByteArray("[G]\nk=\nk=2\n") << u"G"_s << u"k"_s << u""_s;
        QTest::newRow("cut at 511")
            << "[G]\nk=" + QByteArray(600, 'x') << u"G"_s << u"k"_s << QString(511, u'x');
        const QString hebrew(600, QChar(0x05D0));
        QTest::newRow("cut in characters")
            << "[G]\nk=" + hebrew.toUtf8() << u"G"_s << u"k"_s << hebrew.left(511);
    }

    void readIni() {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString file = Env().Root() + u"/MSSQLSetting.INI"_s;
        QVERIFY(content.isNull() || test::WriteFile(file, content));
        QCOMPARE(ReadINI(section, key, file, test::Told()), expected);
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

        const QByteArray store = kStore.toUtf8();
        QByteArray replaced = store;
        replaced.replace("Width=7", "Width=1");
        QTest::newRow("value replaced in its line")
            << store << u"grid"_s << u"width"_s << u"1"_s << replaced;
        replaced = store;
        replaced.replace(u"  Note =  a, b ;c  "_s.toUtf8(), u"  Note =עו\"ד; ב, \\ג"_s.toUtf8());
        QTest::newRow("raw value, the key's spelling kept")
            << store << u"General"_s << u"NOTE"_s << u"עו\"ד; ב, \\ג"_s << replaced;
        QByteArray added = store;
        added.replace("#Hidden=1\r\n", "#Hidden=1\r\nAddInOnLakTik=1\r\n");
        QTest::newRow("new key after its section's last line")
            << store << u"General"_s << u"AddInOnLakTik"_s << u"1"_s << added;
        QTest::newRow("new section at the end")
            << store << u"Fonts"_s << u"Size"_s << u"8"_s << store + "[Fonts]\r\nSize=8\r\n";
        QTest::newRow("no line break at the end")
            << QByteArray("[General]\nA=1") << u"General"_s << u"B"_s << u"2"_s
            << QByteArray("[General]\nA=1\nB=2\n");
        QTest::newRow("no line break at the end of another section")
            << QByteArray("[General]\nA=1\n[Grid]\nW=7") << u"General"_s << u"B"_s << u"2"_s
            << QByteArray("[General]\nA=1\nB=2\n[Grid]\nW=7");
        QTest::newRow("line break in a value")
            << QByteArray("[General]\nA=1\n") << u"General"_s << u"A"_s << u"x\r\ny"_s
            << QByteArray("[General]\nA=x  y\n");
        QTest::newRow("mark of UTF-8 kept")
            << QByteArray("\xEF\xBB\xBFMyUser=0\n[General]\nMyUser=1\n") << u"General"_s
            << u"MyUser"_s << u"2"_s << QByteArray("\xEF\xBB\xBFMyUser=0\n[General]\nMyUser=2\n");
        QTest::newRow("first key of a duplicated section")
            << QByteArray("[General]\nA=1\nA=2\n[General]\nA=3\n") << u"General"_s << u"a"_s
            << u"9"_s << QByteArray("[General]\nA=9\nA=2\n[General]\nA=3\n");
        QTest::newRow("no file yet") << QByteArray() << u"General"_s << u"AddInOnLakTik"_s << u"0"_s
                                     << QByteArray("[General]\nAddInOnLakTik=0\n");
        QByteArray ansi = Ansi(kStore);
        QByteArray ansiAfter = ansi;
        ansiAfter.replace(Ansi(u"MyUserName=עו\"ד דנה כהן"_s), Ansi(u"MyUserName=משה"_s));
        QTest::newRow("Windows-1255 stays Windows-1255")
            << ansi << u"General"_s << u"MyUserName"_s << u"משה"_s << ansiAfter;
        ansiAfter = kStore.toUtf8();
        ansiAfter.replace("Width=7", u"Width=€ ✓"_s.toUtf8());
        QTest::newRow("Windows-1255 that cannot hold the value becomes UTF-8")
            << ansi << u"Grid"_s << u"Width"_s << u"€ ✓"_s << ansiAfter;
        for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
            QTest::addRow("UTF-16 stays UTF-16 with its mark, %s",
                          encoding == QStringConverter::Utf16LE ? "little-endian" : "big-endian")
                << Utf16(kStore, encoding) << u"General"_s << u"AddInOnLakTik"_s << u"1"_s
                << Utf16(QString(kStore).replace(u"#Hidden=1\r\n"_s,
                                                 u"#Hidden=1\r\nAddInOnLakTik=1\r\n"_s),
                         encoding);
        }
    }

    void saveStore() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QVERIFY(before.isNull() || test::WriteFile(StoreFile(), before));
        const QString mainPath = GetSetting(u"Kavex32"_s, u"General"_s, u"MainPath"_s);
        QVERIFY(SaveSetting(u"Kavex32"_s, section, key, value));
        QFile file(StoreFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), after);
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
