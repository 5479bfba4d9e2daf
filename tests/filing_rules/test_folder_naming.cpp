// Client and case folders, numbered names and the small path helpers, without a window.

#include <QDir>
#include <QTest>

#include "filing_rules/docs_folder.h"
#include "filing_rules/file_naming.h"
#include "test_case.h"
#include "test_files.h"
#include "util/state.h"

using namespace zv;
using namespace Qt::Literals::StringLiterals;

class TestFolderNaming : public test::TestCase {
    Q_OBJECT
    void SetUp() override {
        QVERIFY(QDir().mkpath(Env().DataDir()));
        SetMainPath(Env().DataDir());
        SetVolnaGlobNum(u"23"_s);
        docs_ = Env().DataDir() + u"/DOCS"_s;
    }

  private slots:
    void clientCaseFolder_data() {
        QTest::addColumn<QStringList>("choice");  // kind, client, sub-kind, case number, code
        QTest::addColumn<QString>("volna");
        QTest::addColumn<bool>("lcn7");         // the wide-number marker file is there
        QTest::addColumn<QString>("expected");  // below DOCS; empty: DOCS itself
        const auto row = [](const char* name, const char* choice, const char* expected,
                            const char* volna = "23", bool lcn7 = false) {
            QTest::newRow(name) << QString::fromUtf8(choice).split(u'|') << QString(volna) << lcn7
                                << QString(expected);
        };
        // The kind is looked up in fixed texts with exact case: an empty kind fits the first.
        row("client", "F|123|||", "DOC123");
        row("no kind", "|123|||", "DOC123");
        row("M and R", "MR|8|||", "DOC8");
        row("supplier", "S|77|||", "SPK77");
        row("bureau, placeholder", "L||||12-34", "DOC00000/L/1234");
        row("bureau, marker without 81005", "L||||12-34", "DOC00000/L/1234", "23", true);
        row("bureau, 81005 without marker", "L||||12-34", "DOC00000/L/1234", "81005");
        row("bureau, wide placeholder", "L||||1-2-3", "DOC0000000/L/123", "81005", true);
        row("bureau, client", "L|5|||7", "DOC5/L/7", "81005", true);
        row("general, kind 26", "T|5|26|9|", "DOC5/26/9");
        row("general, kind 25", "T|5|25|9|", "");
        row("general, blank kind", "T|5|abc|9|", "");
        row("tort", "N|5||9|", "DOC5/N/9");
        row("debtor", "H|5||9|4", "DOC5/H/4");
        row("A", "A|5||9|4", "DOC5/A/4");
        row("two kinds", "FS|5|||", "");
        row("lower case", "f|5|||", "");
        row("separators in a case number, as on Windows", "N|5||12/3|", "DOC5/N/12/3");
    }
    void clientCaseFolder() {
        QFETCH(QStringList, choice);
        QFETCH(QString, volna);
        QFETCH(bool, lcn7);
        QFETCH(QString, expected);
        SetVolnaGlobNum(volna);
        if (lcn7) {
            QVERIFY(test::WriteFile(Env().DataDir() + u"/LCN7.txt"_s, {}));
        }
        const QString want = expected.isEmpty() ? docs_ : docs_ + u'/' + expected;
        QCOMPARE(QDir::fromNativeSeparators(GetDocsDirByClientTik(
                     choice[1], choice[0], choice[2], choice[3], choice[4], test::Told())),
                 want);
        QVERIFY(QFileInfo(want).isDir());
    }

    // A file where the folder should be: no folder, and a word on it only in a development run.
    void folderThatCannotBeMade_data() {
        QTest::addColumn<bool>("development");
        QTest::newRow("installed run") << false;
        QTest::newRow("development run") << true;
    }
    void folderThatCannotBeMade() {
        QFETCH(bool, development);
        QVERIFY(test::WriteFile(docs_ + u"/DOC9"_s, {}));
        SetIsDevelopmentRun(development);
        QCOMPARE(GetDocsDirByClientTik(u"9"_s, u"N"_s, QString(), u"1"_s, QString(), test::Told()),
                 QString());
        const QString told = u"בעיה בבניית ספריית לקוח/תיק\r\n\u2066"_s +
                             QDir::toNativeSeparators(u"DOC9/N/1"_s) + u"\u2069"_s;
        QCOMPARE(Ui().Texts().contains(told), development);
    }

    void nextNumber_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("expected");  // name after the upper-cased folder

        const auto row = [](const char* name, const char* files, const char* ext,
                            const char* letter, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(files).split(u'|') << QString(ext)
                                << QString(letter) << QString(expected);
        };
        const char* mixed = "T1.doc|T7.pdf|t12.docx|Tax.doc|E40.msg|X3";
        row("mixed names", mixed, "DOC", "T", "T13.DOC");
        row("no extension text", mixed, "", "X", "X4");
        row("halves to even", "T12.5.doc|S2.5.pdf|S1.pdf", "DOC", "T", "T13.DOC");
        row("halves to even, up", "T13.5.doc", "DOC", "T", "T15.DOC");
        row("dot first", "T.5", "DOC", "T", "T1.DOC");
        // Plain digits are read directly; anything else as a number is read in general.
        row("zeros, blanks, exponent, sixteen digits",
            "T0099.doc|T 150.doc|T1e2.doc|T1000000000000000.doc|Ω7.doc", "DOC", "T",
            "T1000000000000001.DOC");
        row("zeros, blanks, exponent", "T0099.doc|T 150 .doc|T1e2.doc|ת500.doc", "DOC", "T",
            "T151.DOC");
        // A mail from an .eml or .htm source is stored with both extensions.
        row("mails with both extensions", "E1.msg.eml|e2.MSG.htm|E3.msg", "EML", "E", "E4.EML");
        row("a mail's number before its extensions", "E9.msg.eml|E.msg.eml|E.msg", "EML", "E",
            "E10.EML");
    }
    void nextNumber() {
        QFETCH(QStringList, files);
        QFETCH(QString, ext);
        QFETCH(QString, letter);
        QFETCH(QString, expected);
        const QString folder = docs_ + u"/DOC5/תיק"_s;
        QVERIFY(QDir().mkpath(folder + u"/T99"_s));  // folders do not count
        for (const QString& f : files) {
            QVERIFY(test::WriteFile(folder + u'/' + f, {}));
        }
        QCOMPARE(GetNextFileName(folder, ext, letter, test::Told()),
                 (folder + u'/').toUpper() + expected);
    }

    void pathHelpers() {
        const QString folder = docs_ + u"/NEW/"_s;
        QCOMPARE(GetNextFileName(folder, u"PDF"_s, u"S"_s, test::Told()),
                 folder.toUpper() + u"S1.PDF"_s);
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(GetNextFileName(QString(), u"PDF"_s, u"S"_s, test::Told()), QString());

        QCOMPARE(CCpath(u"a"_s, test::Told()), u"a"_s + QDir::separator());
        QCOMPARE(CCpath(u"c:\\a/b"_s, test::Told()), u"c:\\a/b/"_s);
        QCOMPARE(CCpath(u"/a\\b"_s, test::Told()), u"/a\\b\\"_s);
        QCOMPARE(CCpath(u"a/"_s, test::Told()), u"a/"_s);
        QCOMPARE(CCpath(u"a\\"_s, test::Told()), u"a\\"_s);
        QCOMPARE(CCpath(QString(), test::Told()), QString());
        QCOMPARE(Ui().Texts(), QStringList{u"אין הגדרת ספריה לעבודה"_s});
        QCOMPARE(Ui().Messages().front().style, int(vbCritical));

        QCOMPARE(TruncateFileName(u"\\DOCS\\DOC5\\a.doc"_s), u"a.doc"_s);
        QCOMPARE(TruncateFileName(u"c.doc"_s), u"c.doc"_s);
        QCOMPARE(TruncateFileName(u"dir/"_s), QString());
    }

  private:
    QString docs_;
};

QTEST_MAIN(TestFolderNaming)
#include "test_folder_naming.moc"
