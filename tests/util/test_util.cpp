// The utilities: failure reports and the Ui port's default answers, file and folder helpers
// on a real temporary folder, keyboard switching over a fake platform and the XKB mapping of
// layout identifiers.
#include <QtTest>

#include "test_case.h"
#include "test_files.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/keyboard_layout.h"
#include "util/xkb_symbols.h"

using namespace zv;
using namespace Qt::Literals::StringLiterals;

namespace {

// A keyboard with the English and the Hebrew layout; loading reads the identifier without
// case, as Windows does, and the active layout is named in upper case.
class FakeKeyboard : public KeyboardPlatform {
  public:
    QString ActiveLayoutName() override { return failing ? throw MakeError(5) : active; }
    void LoadLayout(const QString& layoutId) override {
        ++loads;
        const QString id = layoutId.toUpper();
        if (id == QLatin1String("00000409") || id == QLatin1String("0000040D")) {
            active = id;
        }
    }
    QString active = u"00000409"_s;
    int loads = 0;
    bool failing = false;
};

FakeKeyboard& InstallFakeKeyboard() {
    auto fake = std::make_unique<FakeKeyboard>();
    FakeKeyboard& installed = *fake;
    SetKeyboardPlatform(std::move(fake));
    return installed;
}

}  // namespace

class TestUtil : public test::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void failureReports() {
        // A failing step is reported and the next one runs.
        const auto format = [](const VbError& e) { return FormatPlain(u"X"_s, e); };
        QVERIFY(!Step(format, [] { throw MakeError(err::FileNotFound); }));
        bool ran = false;
        QVERIFY(Step(format, [&] { ran = true; }) && ran);
        QCOMPARE(Ui().Texts(), QStringList{u"53-X-File not found"_s});
        QCOMPARE(DefaultAnswer(vbOKOnly | vbCritical), int(vbOK));
        QCOMPARE(DefaultAnswer(vbYesNo | vbQuestion | vbDefaultButton2), int(vbNo));
    }

    void forceRemoveFile() {
        const QString path = Env().Root() + u"/LB81.7"_s;
        QVERIFY(test::WriteFile(path, "x"));
        // Deleting works on a read-only file too, named with the suite's separators.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        QVERIFY(ForceRemoveFile(QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')),
                                test::Told()));
        QVERIFY(!QFileInfo::exists(path));
        // Nothing there is nothing to fail at.
        QVERIFY(ForceRemoveFile(path, test::Told()) && ForceRemoveFile(QString(), test::Told()));
        QCOMPARE(Ui().Texts(), QStringList());
    }

    void fileQueries_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("found");
        QTest::newRow("file") << u"/letter.doc"_s << true;
        QTest::newRow("missing file") << u"/b.doc"_s << false;
        QTest::newRow("folder is no file") << u"/sub"_s << false;
        QTest::newRow("Windows separators") << u"\\sub\\c.doc"_s << true;
        QTest::newRow("pattern") << u"\\*.doc"_s << true;
        QTest::newRow("pattern without case") << u"\\*.DOC"_s << true;
        QTest::newRow("pattern, nothing") << u"\\*.pdf"_s << false;
        QTest::newRow("pattern matches only files") << u"\\s*"_s << false;
        QTest::newRow("empty") << u""_s << false;
    }
    void fileQueries() {
        QFETCH(QString, path);
        const QString root = Env().Root();
        QVERIFY(test::WriteFile(root + u"/letter.doc"_s, "x"));
        QVERIFY(test::WriteFile(root + u"/sub/c.doc"_s, "x"));
        QTEST(IsFileExist(path.isEmpty() ? path : root + path), "found");
        QCOMPARE(QDir(root).entryList(QDir::Files), QStringList{u"letter.doc"_s});
        QCOMPARE(IsFolderExist(root + u"/sub"_s), true);
    }

    // Made twice: the second time finds the folders there.
    void buildDirTree_data() {
        QTest::addColumn<QString>("relative");
        QTest::newRow("Windows separators, one at the end") << u"\\x\\y\\"_s;
        QTest::newRow("Hebrew names, mixed separators") << u"/לקוח\\תיק 5"_s;
    }
    void buildDirTree() {
        QFETCH(QString, relative);
        const QString root = Env().Root();
        QVERIFY(BuildDirTree(root + relative, test::Told()));
        QVERIFY(BuildDirTree(root + relative, test::Told()));
        QVERIFY(QFileInfo(root + relative.replace(u'\\', u'/')).isDir());
    }

    void buildDirTreeOnShares() {
        const QString root = Env().Root();
        // "\\host\share\n\k" names /host/share/n/k here: the temporary folder is host and share.
        QVERIFY(BuildDirTree(
            u"\\\\"_s + root.mid(1).replace(QLatin1Char('/'), QLatin1Char('\\')) + u"\\n\\k"_s,
            test::Told()));
        QVERIFY(QFileInfo(root + u"/n/k"_s).isDir());
    }

    void buildDirTreeOnMissingServer() {
        const QString server = u"zv-no-server-"_s + QFileInfo(Env().Root()).fileName();
        const QString network = u"\\\\"_s + server + u"\\share\\a"_s;
        QVERIFY(!BuildDirTree(network, test::Told()));
        QVERIFY(!QFileInfo::exists(QLatin1Char('/') + server));
        // Each level below the server is tried and reported; the server itself never is.
        const QString report = u"76-BuildDirTree-Path not found\r\n"_s + network +
                               u"\r\n\r\nכנראה אין הרשאות גישה למשתמש הנוכחי"_s;
        QCOMPARE(Ui().Texts(), QStringList({report, report}));
    }

    // The comparison with the active layout is exact, so a lower-case identifier loads the
    // layout but fails; an active layout is not loaded again.
    void keyboardSwitching_data() {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("activeAfter");
        QTest::addColumn<int>("loads");
        QTest::newRow("active layout") << u"00000409"_s << true << u"00000409"_s << 0;
        QTest::newRow("layout the system lacks") << u"00000419"_s << false << u"00000409"_s << 1;
        QTest::newRow("lower-case identifier") << u"0000040d"_s << false << u"0000040D"_s << 1;
    }
    void keyboardSwitching() {
        QFETCH(QString, requested);
        QFETCH(int, loads);
        FakeKeyboard& keyboard = InstallFakeKeyboard();
        QTEST(SetKbLayout(requested, test::Told()), "result");
        QTEST(keyboard.active, "activeAfter");
        QCOMPARE(keyboard.loads, loads);
    }

    // A Hebrew field gives back the layout it found, also when it is entered twice (a combo
    // box and its text box); the program's end gives back the user's layout.
    void hebrewFieldsGiveLayoutBack() {
        FakeKeyboard& keyboard = InstallFakeKeyboard();
        EnterHebrewField(test::Told());
        EnterHebrewField(test::Told());
        QCOMPARE(keyboard.active, u"0000040D"_s);
        LeaveHebrewField(test::Told());
        QCOMPARE(keyboard.active, u"00000409"_s);
        LeaveHebrewField(test::Told());
        QCOMPARE(keyboard.active, u"00000409"_s);
        EnterHebrewField(test::Told());
        RestoreUserKbLayout(test::Told());
        QCOMPARE(keyboard.active, u"00000409"_s);
        // A layout that cannot be read is reported once, and nothing is given back for it.
        keyboard.failing = true;
        EnterHebrewField(test::Told());
        LeaveHebrewField(test::Told());
        QCOMPARE(Ui().Texts(),
                 QStringList{u"5-SetKbLayout-Invalid procedure call or argument\r\n"_s});
    }

    // The group of a layout in the X server's symbols, found by the suite's layout id, and
    // the layout of the second group, which only a layout with an id has.
    void xkbGroups_data() {
        QTest::addColumn<QString>("symbols");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("second");
        const QString three = u"pc+us+ru:2+il(phonetic):3+inet(evdev)"_s;
        QTest::newRow("Hebrew, a variant, third") << three << u"0000040d"_s << 2 << QString();
        QTest::newRow("English, first") << three << u"00000409"_s << 0 << QString();
        QTest::newRow("after Hebrew, an option")
            << u"pc+il+us:2+group(alt_shift_toggle)"_s << u"00000409"_s << 1 << u"us"_s;
        QTest::newRow("not loaded") << u"pc+de+inet(evdev)"_s << u"0000040D"_s << -1 << QString();
    }
    void xkbGroups() {
        QFETCH(QString, symbols);
        QFETCH(QString, id);
        QFETCH(int, group);
        QCOMPARE(XkbGroupOfLayout(symbols, XkbLayoutOfId(id)), group);
        if (group >= 0) {
            QCOMPARE(IdOfXkbLayout(XkbLayoutOfGroup(symbols, group)), id.toUpper());
        }
        QTEST(XkbLayoutOfGroup(symbols, 1), "second");
    }
};

QTEST_MAIN(TestUtil)
#include "test_util.moc"
