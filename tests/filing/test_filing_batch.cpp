// Filing without a window: the pipeline's own rules in process, then the built program run
// with --batch as a script runs it, on a fresh sample installation per case: the file, the
// rows, standard output and exit status.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "filing/batch_filing.h"
#include "filing/filing_request.h"
#include "filing_fixture.h"
#include "util/state.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kDoc = u"DOC1001/מכתב א"_s;  // the suggested name "מכתב: א", cleaned

// Files source as the confirmed dialog would, to DOC1001/מסמך with typed in the name box.
QString FileInto(
    const FilingFixture& f, RequestMode mode, const QString& source, const QString& typed,
    const ClashResolver& resolve = [](const Clash&) { return std::nullopt; }) {
    SetSourceExt(ExtensionOf(source));
    FilingAnswer answer{f.Docs() + u"/DOC1001/מסמך"_s, typed, {}};
    return FileDocument(
               mode, source, u"מסמך"_s, answer, resolve, [](const QString&) { return true; },
               Told())
        .archived;
}

// One run of the program: mode, source, options (split at "|"), files in DOCS beforehand,
// exit status, then the path below DOCS and SUG of the filed document, or the message of one
// not filed (%D: DOCS).
struct Run {
    int mode;
    QString source, options;
    QStringList existing;
    int status;
    QString result, sug{};
};

}  // namespace

Q_DECLARE_METATYPE(Run)

class TestFilingBatch : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // A dot in a folder name is no extension.
    void extension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ext");
        QTest::newRow("dots in the name") << u"/in/letter.final.DOCX"_s << u"DOCX"_s;
        QTest::newRow("dot in a folder only") << u"/in/v1.2/README"_s << QString();
        QTest::newRow("Windows path, dot in a folder") << u"C:\\in.x\\mail.eml"_s << u"eml"_s;
        QTest::newRow("dot at the end") << u"/in/x."_s << QString();
    }

    void extension() {
        QFETCH(QString, path);
        QFETCH(QString, ext);
        QCOMPARE(ExtensionOf(path), ext);
    }

    // The typed name of a mail becomes its file name, cleaned: it cannot lead out of the folder.
    void mailNameStaysInFolder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("parent folders") << u"..\\..\\יציאה"_s << u"....יציאה.msg"_s;
        QTest::newRow("every forbidden character")
            << u"/a\\b:c*d?e\"f<g>h|i. 2"_s << u"abcdefghi. 2.msg"_s;
    }

    void mailNameStaysInFolder() {
        QFETCH(QString, typed);
        QFETCH(QString, fileName);
        FilingFixture f;
        const QString archived =
            FileInto(f, RequestMode::Mail, f.Source(u"m.msg"_s, "mail"), typed);
        QCOMPARE(QDir::fromNativeSeparators(archived), f.Docs() + u"/DOC1001/"_s + fileName);
        QCOMPARE(Content(archived), QByteArray("mail"));
        QCOMPARE(f.DocsRows().size(), 1);
        QCOMPARE(f.Ui().Texts(), QStringList{u"הקובץ נשמר לכתובת המבוקשת"_s});
    }

    // Filing without a window shows nothing itself: with no Ui installed, where any message
    // would abort the program, what it has to tell comes back in its report, in order and with
    // each message's style: a refusal, a name taken, and a filing whose reminders failed.
    void withoutUi() {
        FilingFixture f;
        f.ArchiveFile(u"DOC1001/taken.pdf"_s, "old");
        Execute(u"BM"_s, u"ALTER TABLE UMEMO DROP COLUMN DateUpdated"_s);
        FilingOptions o;
        o.client = u"1001"_s;
        o.reminderDate = QDate(2026, 5, 1);
        o.reminderTime = u"09:00"_s;
        FilingOptions unknown = o;
        unknown.client = u"999999"_s;
        std::unique_ptr<Ui> ui = SetUi(nullptr);
        auto restore = qScopeGuard([&] { SetUi(std::move(ui)); });
        Report report;
        const auto file = [&](const QString& source, const FilingOptions& options) {
            return FileWithoutWindow(RequestMode::Document, source, u"x"_s, options, report);
        };
        QVERIFY(file(f.Source(u"a.pdf"_s), unknown).archived.isEmpty());
        o.name = u"taken"_s;
        QVERIFY(file(f.Source(u"taken.pdf"_s, "new"), o).archived.isEmpty());
        o.name = u"new"_s;
        const Filed filed = file(f.Source(u"b.pdf"_s), o);
        restore.dismiss();
        SetUi(std::move(ui));
        QCOMPARE(QDir::fromNativeSeparators(filed.archived), f.Docs() + u"/DOC1001/new.pdf"_s);
        QVERIFY(!filed.remindersSaved);
        const std::vector<Message>& told = report.Messages();
        QCOMPARE(told.size(), std::size_t{3});
        QCOMPARE(told[0].text, u"לא נמצא לקוח מספר 999999"_s);
        QCOMPARE(told[0].style, vbOKOnly | vbCritical);
        QCOMPARE(QDir::fromNativeSeparators(told[1].text),
                 u"קיים קובץ בשם זה, המסמך לא תויק :\r\n"_s + f.Docs() + u"/DOC1001/taken.pdf"_s);
        QCOMPARE(told[1].style, vbOKOnly | vbExclamation);
        QVERIFY2(told[2].text.startsWith(u"הקובץ נשמר לכתובת המבוקשת\r\n\r\nאך התזכורות"_s) &&
                     told[2].text.contains(u"-CheckMemo-"_s),
                 qPrintable(told[2].text));
        QCOMPARE(told[2].style, vbOKOnly | vbExclamation);
    }

    void failedReplacement_data() {
        QTest::addColumn<bool>("rowUnsaved");
        QTest::addColumn<QString>("message");
        // The row is refused once the file it replaces was moved aside.
        QTest::newRow("row not saved")
            << true << u"המסמך לא נרשם במערכת, קובץ המקור נשאר במקומו :"_s;
        QTest::newRow("source taken away while the user was asked")
            << false << u"המסמך כבר אינו נמצא במקומו, ולכן לא תויק :"_s;
    }

    // A replacement that fails leaves the file it was to replace as it was, and nothing beside it.
    void failedReplacement() {
        QFETCH(bool, rowUnsaved);
        QFETCH(QString, message);
        FilingFixture f;
        const QString source = f.Source(u"x.pdf"_s, "new");
        const QString existing = f.ArchiveFile(u"DOC1001/מסמך.pdf"_s, "old");
        if (rowUnsaved) {
            Execute(u"MDOCS"_s,
                    u"CREATE TRIGGER REFUSE_ROW BEFORE INSERT ON DOCS "
                    u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        }
        QCOMPARE(FileInto(f, RequestMode::Document, source, {},
                          [&](const Clash& c) {
                              if (!rowUnsaved) {
                                  QFile::remove(source);
                              }
                              return std::optional<QString>(c.proposed);
                          }),
                 QString());
        QCOMPARE(Content(existing), QByteArray("old"));
        QCOMPARE(FolderEntries(f.Docs() + u"/DOC1001"_s), QStringList{u"מסמך.pdf"_s});
        QCOMPARE(Content(source), rowUnsaved ? QByteArray("new") : QByteArray());
        if (rowUnsaved) {
            Execute(u"MDOCS"_s, u"DROP TRIGGER REFUSE_ROW"_s);
        }
        QVERIFY(f.DocsRows().isEmpty());
        const QStringList texts = f.Ui().Texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith(message), qPrintable(texts[0]));
    }

    void batch_data() {
        QTest::addColumn<Run>("r");
        const QString pdf = kDoc + ".pdf";
        QTest::newRow("inner folder") << Run{1,  "a.pdf", "--client|1002|--inner-folder|חוזים",
                                             {}, 0,       "DOC1002/חוזים/מכתב א.pdf",
                                             "F"};
        QTest::newRow("numbering") << Run{
            1, "a.doc", "--client|1001|--number", {"DOC1001/T4.pdf"}, 0, "DOC1001/T5.doc", "F"};
        QTest::newRow("own name") << Run{
            1, "a.doc", "--client|1001|--name|דוח שנתי", {}, 0, "DOC1001/דוח שנתי.doc", "F"};
        QTest::newRow("mail") << Run{2, "m.eml", "--client|1001", {}, 0, kDoc + ".msg.eml", "F"};
        QTest::newRow("second mail numbered") << Run{
            2,  "m.eml", "--client|1001|--number", {"DOC1001/E1.msg.eml"}, 0, "DOC1001/E2.msg.eml",
            "F"};
        QTest::newRow("unknown client")
            << Run{1, "a.pdf", "--client|9999", {}, 1, "לא נמצא לקוח מספר 9999"};
        QTest::newRow("another client's case") << Run{
            1, "a.pdf", "--client|1006|--case|2", {}, 1, "לא נמצא תיק מספר 2 בתיקי לקוח מספר 1006"};
        QTest::newRow("unknown inner folder") << Run{
            1, "a.pdf", "--client|1001|--inner-folder|אין", {}, 1, "לא נמצאה ספריה פנימית בשם אין"};
        QTest::newRow("unknown origin")
            << Run{1, "a.pdf", "--client|1001|--origin|99", {}, 1, "לא נמצא מקור מסמך בקוד 99"};
        QTest::newRow("unknown status")
            << Run{1, "a.pdf", "--client|1001|--status|9", {}, 1, "לא נמצא סטטוס בקוד 9"};
        QTest::newRow("forbidden name")
            << Run{1,  "a.pdf", "--client|1001|--name|../x",
                   {}, 1,       "אסור לקלוט כחלק משם קובץ את התווים הבאים : "};
        QTest::newRow("empty name")
            << Run{2, "m.msg", "--client|1001|--name|", {}, 1, "יש לקבוע שם לקובץ הנשמר"};
        QTest::newRow("clash left alone") << Run{
            1, "a.pdf", "--client|1001", {pdf}, 1, "קיים קובץ בשם זה, המסמך לא תויק :\n%D/" + pdf};
        // The copy is written, then cannot take the name: its partial file goes too.
        QTest::newRow("folder where the file should be")
            << Run{1, "a.pdf", "--client|1001", {pdf + "/"}, 1, "75-0-WorkWithStr-"};
        QTest::newRow("usage error")
            << Run{1, "a.pdf", "--case|2", {}, 2, "--batch needs --client"};
    }

    void batch() {
        QFETCH(Run, r);
        FilingFixture f;
        const QString source = f.Source(r.source, "new");
        for (const QString& rel : r.existing) {
            if (rel.endsWith('/')) {
                QVERIFY(QDir().mkpath(f.Docs() + '/' + rel));
            } else {
                f.ArchiveFile(rel, "old, longer");
            }
        }
        const QStringList before = FolderEntries(f.Docs() + u"/DOC1001"_s);

        ProcessResult p = f.RunBatch(r.options.split('|'), r.mode, source, u"מכתב: א"_s);
        p.out = Printed(p.out);
        p.err = Printed(p.err);

        QCOMPARE(p.status, r.status);
        const auto rows = f.DocsRows();
        if (r.status == 0) {
            const QString archived = f.Docs() + '/' + r.result;
            QCOMPARE(p.out, archived + '\n');
            QVERIFY2(p.err.contains(u"הקובץ נשמר לכתובת המבוקשת"_s), qPrintable(p.err));
            QCOMPARE(Content(archived), QByteArray("new"));
            QVERIFY(!QFile::exists(source));
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first()["FULLNAME"].toString(), FullName(r.result));
            QCOMPARE(rows.first()["SUG"].toString(), r.sug);
            QCOMPARE(rows.first()["PARTOF"].toInt(), r.mode == 1 ? 2 : 1);
            return;
        }
        QCOMPARE(p.out, QString());
        // The console writes a message's line breaks as new lines.
        QVERIFY2(p.err.contains(r.result.replace(u"%D"_s, f.Docs())), qPrintable(p.err));
        QVERIFY(!p.err.contains(u"הקובץ נשמר"_s));
        QCOMPARE(Content(source), QByteArray("new"));
        QCOMPARE(FolderEntries(f.Docs() + u"/DOC1001"_s), before);
        for (const QString& rel : r.existing) {
            if (!rel.endsWith('/')) {
                QCOMPARE(Content(f.Docs() + '/' + rel), QByteArray("old, longer"));
            }
        }
        QVERIFY(rows.isEmpty());
    }

    // Every option reaches the row as the dialog's fields would.
    void everyDetail() {
        FilingFixture f;
        const QStringList options =
            u"--client|1001|--case|4|--description|חוזה|--more-description|נספח|--remark|נחתם היום|"
            "--origin|3|--status|1|--handlers|יוסי לוי;מיכל ברק|--received|01-02-2026|"
            "--created|15-01-2026|--reminder|20-03-2026 10:30|--popup"_s.split('|');
        QCOMPARE(f.RunBatch(options, 1, f.Source(u"r.pdf"_s), u"דוח"_s).status, 0);
        const auto rows = f.DocsRows();
        QCOMPARE(rows.size(), 1);
        QVariantMap row = rows.first();
        for (const char* date : {"RECIEVEDATE", "DATECREATED", "MEMODATE"}) {
            row[date] = row[date].toDateTime().date().toString(Qt::ISODate);
        }
        const QStringList expected =
            ("FULLNAME=" + FullName(u"DOC1001/H/1001-4/דוח.pdf"_s) +
             "|SUG=H|IDTIK=2|TIK=4|NUM=1001-4|TEUR=חוזה|SECTEUR=נספח|PARTOF=3|STATUS=1|"
             "METAPEL=יוסי לוי;מיכל ברק|MEMOHOUR=10:30|RECIEVEDATE=2026-02-01|"
             "DATECREATED=2026-01-15|MEMODATE=2026-03-20")
                .split('|');
        for (const QString& column : expected) {
            const QString name = column.section('=', 0, 0);
            QCOMPARE(name + '=' + row[name].toString(), column);
        }
        QVERIFY(!row["ISMEMO"].toBool());
        QVERIFY(row["ISJUMPMEMO"].toBool());
        QVERIFY(row["BODY"].toString().endsWith(u" -- נחתם היום"_s));
    }
};

QTEST_MAIN(TestFilingBatch)
#include "test_filing_batch.moc"
