// A filing request end to end in process: the command line through Main, the filing dialog
// and the save-as dialog filled by the test, the file copied, the rows read back; on the
// file databases or, in the server build of this program, on PostgreSQL.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "dialogs/frm_save_as.h"
#include "filing_dialog/frm_get_doc_det.h"
#include "filing_fixture.h"
#include "test_server.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr bool kServer = ZV_FILING_ON_SERVER;
const QString kSaved = u"הקובץ נשמר לכתובת המבוקשת"_s;

// One request on the client 1001: mode, source, suggested name, the name typed (none: the
// proposal stays), files already in the client's folder, the name given in each save-as
// shown (empty: keep it), the file archived (empty: nothing is filed), and
// whether the filing dialog is confirmed.
struct Case {
    int mode;
    QString source, suggested;
    std::optional<QString> typed;
    QStringList existing, renames;
    QString expected;
    bool confirm = true;
};

}  // namespace

Q_DECLARE_METATYPE(Case)

class TestFilingWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { ZV_REQUIRE_TEST_SERVER_IF(kServer); }

    // A case chosen in the dialog: the file goes to its folder, and what the user filled in
    // reaches the row and its reminders.
    void documentFiled() {
        FilingFixture f(kServer);
        const QString source = f.Source(u"letter.docx"_s, "body");
        QueueFilingDialog(f.Ui(), {.tik = u"2"_s,
                                   .description = u"חוזה"_s,
                                   .remark = u"נשלח בדואר"_s,
                                   .reminderTime = u"09:15"_s,
                                   .popup = true});

        const QString archived = f.RunWithDialog(1, source, u"מכתב: <ללקוח>"_s);

        QCOMPARE(archived, f.Docs() + u"/DOC1001/W/2/מכתב ללקוח.docx"_s);
        QCOMPARE(Content(archived), QByteArray("body"));
        QVERIFY(!QFile::exists(source));
        const auto rows = f.DocsRows();
        QCOMPARE(rows.size(), 1);
        const QVariantMap& row = rows.first();
        QCOMPARE(QStringList({row["FULLNAME"].toString(), row["CLIENT_NUM"].toString(),
                              row["SUG"].toString(), row["TIK"].toString(), row["NUM"].toString(),
                              row["TEUR"].toString(), row["MEMOHOUR"].toString()}),
                 QStringList({FullName(u"DOC1001/W/2/מכתב ללקוח.docx"_s), "1001", "W", "2",
                              "1001-2", "חוזה", "09:15"}));
        QVERIFY(row["BODY"].toString().endsWith(u" -- נשלח בדואר"_s));
        const auto memos = Rows(u"BM"_s, u"SELECT * FROM UMEMO WHERE ID=?"_s, {row["ID"]});
        QCOMPARE(memos.size(), 2);  // the pop-up and the regular reminder of the one handler
        for (const QVariantMap& memo : memos) {
            QCOMPARE(memo["MEMOTIME"].toDateTime(),
                     QDateTime(FilingFixture::Moment().date(), QTime(9, 15)));
        }
        QCOMPARE(f.Ui().Texts(), QStringList{kSaved});
    }

    void filed_data() {
        QTest::addColumn<Case>("c");
        const auto row = [](const char* name, const Case& c) { QTest::newRow(name) << c; };
        const QString scan = u"scan.pdf"_s, letter = u"מכתב"_s, subject = u"נושא: פגישה"_s;
        const QStringList old{u"מכתב.pdf"_s};
        row("filing dialog closed", {1, scan, letter, {}, old, {}, {}, false});
        row("mode 3 files nothing", {3, scan, letter, {}, old, {}, {}});
        row("clash replaced", {1, scan, letter, {}, old, {""}, "מכתב.pdf"});
        // A new name that clashes too is asked about again, not silently replaced.
        row("renamed onto another file, then renamed, the name cleaned",
            {1, scan, letter, {}, {old[0], "אחר.pdf"}, {"אחר", "מכתב: שלישי"}, "מכתב שלישי.pdf"});
        row("source without extension", {1, "README", "קרא אותי", {}, {}, {}, "קרא אותי"});
        row("mail, name differing in case only",
            {2, "m.msg", "Meeting notes", "MEETING NOTES", {}, {}, "Meeting notes.msg"});
        row("mail, name of its own", {2, "m.msg", subject, "סיכום", {}, {}, "סיכום.msg"});
        row("mail, upper-case .MSG source", {2, "m.MSG", subject, {}, {}, {}, "נושא פגישה.msg"});
        // The earlier mail of the same subject is found under its final name and kept.
        const QString second = u"נושא פגישה 2"_s;
        row("mail, .eml clash",
            {2, "m.eml", subject, {}, {"נושא פגישה.msg.eml"}, {second}, second + ".msg.eml"});
    }

    void filed() {
        QFETCH(Case, c);
        FilingFixture f(kServer);
        const QString source = f.Source(c.source, "new");
        for (const QString& name : c.existing) {
            f.ArchiveFile(u"DOC1001/"_s + name, "old, longer");
        }
        QueueFilingDialog(f.Ui(), {.confirm = c.confirm, .name = c.typed});
        // The save-as dialog proposes the clashing name, then each name typed before.
        QString shown = c.existing.isEmpty() ? QString() : QFileInfo(c.existing.first()).baseName();
        for (const QString& rename : c.renames) {
            f.Ui().QueueModal([shown, rename](QWidget& window) {
                auto& s = dynamic_cast<FrmSaveAs&>(window);
                QCOMPARE(s.TxtName().text(), shown);
                if (!rename.isEmpty()) {
                    s.TxtName().setText(rename);
                }
                s.CmdSave().click();
            });
            shown = rename;
        }

        const QString archived = f.RunWithDialog(c.mode, source, c.suggested);

        QCOMPARE(f.Ui().ModalCount(), (c.confirm ? 2 : 1) + static_cast<int>(c.renames.size()));
        const QString folder = f.Docs() + u"/DOC1001/"_s;
        const bool filed = !c.expected.isEmpty();
        QStringList entries = c.existing;
        for (const QString& name : c.existing) {
            QVERIFY(name == c.expected || Content(folder + name) == "old, longer");
        }
        if (filed && !entries.contains(c.expected)) {
            entries << c.expected;
        }
        entries.sort();
        QCOMPARE(FolderEntries(folder), entries);  // and no copy left half way
        QCOMPARE(archived, filed ? folder + c.expected : QString());
        QCOMPARE(Content(filed ? archived : source), QByteArray("new"));
        QCOMPARE(QFile::exists(source), !filed);
        QCOMPARE(f.Ui().Texts(), filed ? QStringList{kSaved} : QStringList());
        const auto rows = f.DocsRows();
        QCOMPARE(rows.size(), filed ? 1 : 0);
        if (filed) {
            QCOMPARE(rows.first()["FULLNAME"].toString(), FullName(u"DOC1001/"_s + c.expected));
            QCOMPARE(rows.first()["SUG"].toString(), u"F"_s);
            QCOMPARE(rows.first()["PARTOF"].toInt(), c.mode == 1 ? 2 : 1);
        }
    }

    void sourceThatCannotBeDeleted() {
        FilingFixture f(kServer);
        const QString source = f.Source(u"x.pdf"_s, "x");
        Unwritable keep(source);
        if (!keep.Holds()) {
            QSKIP("this file system cannot keep a file from being deleted");
        }
        QueueFilingDialog(f.Ui(), {});

        const QString archived = f.RunWithDialog(1, source, u"מסמך"_s);

        // The filing stands; the user is told the source is still there.
        QCOMPARE(archived, f.Docs() + u"/DOC1001/מסמך.pdf"_s);
        QCOMPARE(f.DocsRows().size(), 1);
        QVERIFY(QFile::exists(source));
        const QStringList texts = f.Ui().Texts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(0), kSaved);
        QVERIFY2(
            texts.at(1).startsWith(u"לא ניתן היה למחוק את קובץ המקור, והוא נשאר במקומו :\r\n"_s +
                                   source + u"\r\n"_s),
            qPrintable(texts.at(1)));
    }

    // A copy that fails leaves the document unfiled: the dialog comes back with what was typed,
    // and confirming it again once the folder takes files files the document.
    void failureReturnsToDialog() {
        FilingFixture f(kServer);
        const QString source = f.Source(u"x.pdf"_s, "x");
        QVERIFY(QDir().mkpath(f.Docs() + u"/DOC1001"_s));
        std::optional<Unwritable> keep(std::in_place, f.Docs() + u"/DOC1001"_s);
        if (!keep->Holds()) {
            QSKIP("this file system cannot keep a folder from receiving files");
        }
        QueueFilingDialog(f.Ui(), {.remark = u"לבדיקה"_s});
        f.Ui().QueueModal([&](QWidget& window) {
            auto& d = dynamic_cast<FrmGetDocDet&>(window);
            QCOMPARE(d.Details().remark, u"לבדיקה"_s);
            QCOMPARE(f.DocsRows().size(), 0);
            QVERIFY(QFile::exists(source));
            keep.reset();
            f.Ui().Clear();
            d.findChild<QPushButton*>(u"CmdOK"_s)->click();
        });

        const QString archived = f.RunWithDialog(1, source, u"מסמך"_s);

        QCOMPARE(archived, f.Docs() + u"/DOC1001/מסמך.pdf"_s);
        QCOMPARE(f.Ui().Texts(), QStringList{kSaved});
        QVERIFY(f.DocsRows().first()["BODY"].toString().endsWith(u" -- לבדיקה"_s));
    }

    void sameContentFiledAlready_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("filed anyway") << int(vbYes);
        QTest::newRow("back to the dialog") << int(vbNo);
    }

    // A recorded file of the folder holds the document's content: the user is asked, naming it;
    // No brings the dialog back as it was.
    void sameContentFiledAlready() {
        QFETCH(int, answer);
        FilingFixture f(kServer);
        const QString source = f.Source(u"x.pdf"_s, "same");
        const QString twin = f.ArchiveFile(u"DOC1001/earlier.pdf"_s, "same");
        Execute(u"MDOCS"_s, u"INSERT INTO DOCS (FULLNAME) VALUES (?)"_s,
                {FullName(u"DOC1001/earlier.pdf"_s)});
        QueueFilingDialog(f.Ui(), {.remark = u"שוב"_s});
        f.Ui().QueueAnswer(answer);
        if (answer == vbNo) {
            f.Ui().QueueModal([](QWidget& window) {
                QCOMPARE(dynamic_cast<FrmGetDocDet&>(window).Details().remark, u"שוב"_s);
                dynamic_cast<FrmGetDocDet&>(window).reject();
            });
        }

        const QString archived = f.RunWithDialog(1, source, u"מסמך"_s);

        const QString question = QDir::fromNativeSeparators(f.Ui().Texts().front());
        QVERIFY2(question.startsWith(u"מסמך זהה כבר מתויק בספריה זו בשם :\r\n"_s + twin),
                 qPrintable(question));
        QCOMPARE(archived.isEmpty(), answer == vbNo);
        QCOMPARE(QFile::exists(source), answer == vbNo);
        QCOMPARE(f.DocsRows().size(), answer == vbNo ? 1 : 2);
    }
};

QTEST_MAIN(TestFilingWindow)
#include "test_filing_window.moc"
