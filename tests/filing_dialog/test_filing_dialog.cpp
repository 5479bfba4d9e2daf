// The filing dialog on a sample installation: the lists and defaults it opens with, the
// target folder and name, confirming, the creation-date unlock, the filters and the keyboard.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "controls/date_box.h"
#include "controls/gdate.h"
#include "dialog_fixture.h"
#include "dialogs/frm_get_password.h"
#include "dialogs/frm_get_users.h"
#include "filing_dialog/folder_view.h"
#include "filing_fixture.h"
#include "mail/mail_identity.h"
#include "mail_memory/mail_memory.h"
#include "recording_keyboard.h"
#include "test_files.h"
#include "util/keyboard_layout.h"

using namespace zv;
using namespace Qt::Literals::StringLiterals;
using zv::test::DialogFixture;

namespace {

// The name DialogFixture proposes.
const QString kName = u"מכתב ללקוח"_s;

// A path of the dialog's as the tests spell theirs: Windows gives it with "\".
QString Slashed(const QString& path) {
    return QDir::fromNativeSeparators(path);
}

// A client's mail as its program writes it; a reply names the mail it answers.
QByteArray ClientMail(const QByteArray& id, const QByteArray& inReplyTo) {
    QByteArray mail = "Message-ID: <" + id + ">\r\n";
    if (!inReplyTo.isEmpty()) {
        mail += "In-Reply-To: <" + inReplyTo + ">\r\n";
    }
    return mail +
           "From: israel@client.example\r\nTo: office@firm.example\r\n"
           "Date: Thu, 03 Dec 2026 09:00:00 +0000\r\nSubject: =?UTF-8?B?" +
           u"חוזה שכירות"_s.toUtf8().toBase64() + "?=\r\n\r\nBody\r\n";
}

QStringList Texts(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i) {
        out << box.itemText(i);
    }
    return out;
}

FrmGetDocDet& Shown(DialogFixture& f, const std::function<void(FrmGetDocDet&)>& preset = {}) {
    FrmGetDocDet& d = f.Load(preset);
    d.show();
    if (!QTest::qWaitForWindowExposed(&d)) {
        qFatal("the filing dialog is not shown");
    }
    return d;
}

}  // namespace

class TestFilingDialog : public QObject {
    Q_OBJECT

  private slots:
    void listsAndDefaults() {
        DialogFixture f;
        // Descriptions out of order, a text with blanks around it, codes of other lists; a user
        // case kind without a name.
        f.Exec(u"OFFICE"_s, u"DELETE FROM OFF_CODE WHERE CODE=20"_s);
        f.Exec(u"OFFICE"_s,
               u"INSERT INTO OFF_CODE (CODE, NUM, Teur) VALUES (20, 2, ' חוזה '), "
               "(20, 1, 'מכתב'), (20, 10, 'פסק דין')"_s);
        f.Exec(u"OFFICE"_s, u"INSERT INTO MTIK (ID, TEUR, SHOW) VALUES (3, NULL, 1)"_s);
        // The folder view opens on MAILIN, made again when it is missing.
        QDir(f.Docs() + u"/MAILIN"_s).removeRecursively();
        FrmGetDocDet& d = f.Load();

        QCOMPARE(Texts(f.Child<QComboBox>("CboTeur")), QStringList({"מכתב", "חוזה", "פסק דין"}));
        auto& status = f.Child<QComboBox>("CboStatus");
        QCOMPARE(Texts(status),
                 QStringList({"1 - חדש", "2 - בטיפול", "4 - ממתין לתגובה", "3 - סגור"}));
        QCOMPARE(status.currentText(), u"2 - בטיפול"_s);
        // The origins' codes are text and sort as numbers: "10" last.
        QCOMPARE(Texts(f.Child<QComboBox>("CboPartOf")).last(), u"10 - אחר"_s);
        QCOMPARE(f.Child<QComboBox>("CboDocBasic").currentIndex(), -1);
        QCOMPARE(f.Child<QLabel>("LGlobalNum").text(), u"23/100/1"_s);
        const DocDetails v = d.Details();
        QCOMPARE(QList<QDate>({v.createdDate, v.receivedDate, v.reminderDate}),
                 QList<QDate>(3, QDate(2026, 3, 17)));
        QVERIFY(!v.createdUnlocked && !v.reminder);
        QCOMPARE(QStringList({v.reminderTime, v.handlers, v.description}),
                 QStringList({"08:00", "דנה כהן", ""}));
        QCOMPARE(v.origin, std::optional<int>(1));
        QCOMPARE(v.status, std::optional<int>(2));  // a document starts as being handled

        const QString mailIn = f.Docs() + u"/MAILIN"_s;
        QVERIFY(QFileInfo(mailIn).isDir());
        QVERIFY(f.Child<FolderView>("FolderView1").isHidden());
        QCOMPARE(Slashed(f.Child<FolderView>("FolderView1").SelectedPath()), mailIn);
        QCOMPARE(Slashed(f.Child<QLabel>("LDir").text()), mailIn);
        QCOMPARE(Slashed(d.FileNameToSave()), mailIn + u'/' + kName);

        // The fixed case kinds and the shown user kinds, named without blanks.
        QCOMPARE(OptKeyNames().size(), 22);
        QCOMPARE(OptKeyNames().value(u"1028"_s), u"תיקי הוצאה לפועל"_s);
        QCOMPARE(OptKeyNames().value(u"1003"_s, u"-"_s), QString());
        QVERIFY(!OptKeyNames().contains(u"1029"_s));
    }

    // The origin preset, the text selected and whether the origin is locked.
    void presets_data() {
        QTest::addColumn<int>("partOf");
        QTest::addColumn<QString>("originText");
        QTest::addColumn<bool>("locked");
        QTest::newRow("known origin, locked") << 5 << u"5 - סריקה"_s << true;
        QTest::newRow("no origin") << 0 << u"1 - דואר"_s << false;
        QTest::newRow("unknown origin") << 99 << u""_s << false;
    }
    void presets() {
        QFETCH(int, partOf);
        QFETCH(QString, originText);
        QFETCH(bool, locked);
        DialogFixture f;
        FrmGetDocDet& d = f.Load([&](FrmGetDocDet& w) { w.SetPartOf(int16_t(partOf)); });
        auto& origin = f.Child<QComboBox>("CboPartOf");
        QCOMPARE(origin.currentText(), originText);
        QCOMPARE(origin.isEnabled(), !locked);
        // What is stored: the code, or nothing when none is selected.
        QCOMPARE(d.Details().origin.value_or(0), originText.section(u' ', 0, 0).toInt());
        // The list after the origins fills whatever the origin did.
        QCOMPARE(f.Child<QComboBox>("CboDocBasic").count(), SampleDocBasicFolders().size());
    }

    void failingReadsAreReported() {
        DialogFixture f;
        f.Exec(u"OFFICE"_s, u"DROP TABLE MTIK"_s);
        f.Exec(u"MDOCS"_s, u"DROP TABLE DOCSTATUS"_s);
        f.Load();
        const QStringList texts = f.Ui().Texts();
        QCOMPARE(texts.size(), 2);
        // The fixed case kinds stay.
        QVERIFY2(texts[0].contains(u"-0-SetOptKeyLakTik-"_s), qPrintable(texts[0]));
        QCOMPARE(OptKeyNames().size(), 18);
        // A list that cannot be read leaves the lists after it empty; the rest of the load runs.
        QVERIFY2(texts[1].contains(u"-0-InitCbo10-"_s), qPrintable(texts[1]));
        QVERIFY(f.Child<QComboBox>("CboSecTeur").count() > 0);
        QCOMPARE(f.Child<QComboBox>("CboStatus").count(), 0);
        QCOMPARE(f.Child<QComboBox>("CboPartOf").count(), 0);
        QCOMPARE(f.Child<QComboBox>("CboDocBasic").count(), 0);
        QCOMPARE(f.Child<QLineEdit>("TxtMemoTime").text(), u"08:00"_s);
    }

    void unidentifiedInstallation() {
        SampleOptions options;
        options.writeSettings = false;
        DialogFixture f(options);
        FrmGetDocDet& d = Shown(f);
        const auto& m = f.Ui().Messages();
        QVERIFY(!m.empty());
        QCOMPARE(m.back().text, u"אין זיהוי של עבודה בזורבן במחשב זה"_s);
        QCOMPARE(m.back().style, int(vbCritical));
        QCOMPARE(f.Child<QComboBox>("CboStatus").count(), 0);
        QCOMPARE(f.Child<QLineEdit>("TxtDocName").text(), QString());
        // It can still be closed, and that cancels.
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(d.IsCancel());
        QVERIFY(d.isHidden());
    }

    // An emptied name keeps the last target; a mail is not asked for a name (the scripted Ui
    // fails the test on the question).
    void nameBoxOfAMail() {
        DialogFixture f;
        FrmGetDocDet& d = f.Load([](FrmGetDocDet& w) { w.SetIsCaptureMail(true); });
        const QString target = f.Docs() + u"/MAILIN/חוזה שכירות"_s;
        auto& name = f.Child<QLineEdit>("TxtDocName");
        name.setText(u"חוזה שכירות"_s);
        QCOMPARE(Slashed(d.FileNameToSave()), target);
        name.clear();
        QCOMPARE(Slashed(d.FileNameToSave()), target);
        QCOMPARE(Slashed(f.Child<QLabel>("LFileName").text()), target);
    }

    void clientButton() {
        DialogFixture f;
        FrmGetDocDet& d = Shown(f);
        f.Child<QLabel>("LakNum").setText(u"5"_s);
        f.Child<QLabel>("LTik").setText(u"9"_s);
        auto& tree = f.Child<FolderView>("FolderView1");
        // Closing the client list changes nothing.
        f.Ui().QueueModal([](QWidget& list) { list.close(); });
        f.Child<QPushButton>("CmdLak").click();
        QCOMPARE(f.Child<QLabel>("LTik").text(), u"9"_s);
        QVERIFY(!tree.isVisible());
        // A new client shows the tree on the client's folder and clears the case.
        f.Ui().QueueModal([](QWidget& list) { list.findChild<QPushButton*>(u"CmdOK"_s)->click(); });
        f.Child<QPushButton>("CmdLak").click();
        QCOMPARE(f.Child<QLabel>("LakNum").text(), u"1001"_s);
        QCOMPARE(f.Child<QLabel>("LblSug").text(), u"F"_s);
        QCOMPARE(f.Child<QLabel>("LTik").text(), QString());
        QVERIFY(tree.isVisible());
        QCOMPARE(Slashed(d.FileNameToSave()), f.Docs() + u"/DOC1001/"_s + kName);
    }

    void folderViewStaysInTheArchive() {
        DialogFixture f;
        FrmGetDocDet& d = f.Load();
        auto& tree = f.Child<FolderView>("FolderView1");
        tree.show();
        d.resize(1000, 800);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The folder chosen while the tree was hidden is the one it shows.
        QCOMPARE(tree.currentIndex().data().toString(), u"MAILIN"_s);

        // Nothing outside the archive can be selected.
        QVERIFY(!tree.SelectPath(f.DataDir() + u"/Def"_s));
        QVERIFY(!tree.SelectPath(f.Docs() + u"/../Def"_s));
        QCOMPARE(Slashed(tree.SelectedPath()), f.Docs() + u"/MAILIN"_s);

        // The archive is the only entry at the top of the tree.
        auto* model = tree.model();
        const QModelIndex top = tree.rootIndex();
        QTRY_VERIFY(model->rowCount(top) > 1);
        QStringList shown;
        for (int row = 0; row < model->rowCount(top); ++row) {
            if (!tree.isRowHidden(row, top)) {
                shown << model->index(row, 0, top).data().toString();
            }
        }
        QCOMPARE(shown, QStringList{u"DOCS"_s});

        // A folder made a moment ago is selected and shown at once.
        const QString fresh = f.Docs() + u"/DOC77/N/3"_s;
        QVERIFY(QDir().mkpath(fresh));
        QVERIFY(tree.SelectPath(fresh));
        QCOMPARE(tree.currentIndex().data().toString(), u"3"_s);

        // A click reports the folder into LDir and the target follows.
        const QModelIndex docs = tree.currentIndex().parent().parent().parent();
        tree.scrollTo(docs);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(docs).center());
        QCOMPARE(Slashed(f.Child<QLabel>("LDir").text()), f.Docs());
        QCOMPARE(Slashed(d.FileNameToSave()), f.Docs() + u'/' + kName);
        // The arrow keys move the target with the cursor.
        tree.expand(docs);
        QTest::keyClick(&tree, Qt::Key_Down);
        const QString below = f.Docs() + u'/' + tree.currentIndex().data().toString();
        QVERIFY(below != f.Docs() + u"/"_s);
        QCOMPARE(Slashed(f.Child<QLabel>("LDir").text()), below);
        QCOMPARE(Slashed(d.FileNameToSave()), below + u'/' + kName);
    }

    // Numbering counts the folder of the tree, not the inner one; a source type without a
    // letter keeps the proposed name.
    void innerFolderAndNumbering_data() {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("letter of the source type") << u"doc"_s << u"T13"_s;
        QTest::newRow("source type without a letter") << u"xlsx"_s << kName;
    }
    void innerFolderAndNumbering() {
        QFETCH(QString, ext);
        QFETCH(QString, numbered);
        DialogFixture f;
        FrmGetDocDet& d = f.Load();
        f.Child<QLabel>("LakNum").setText(u"5"_s);
        f.Child<QLabel>("LblSug").setText(u"F"_s);
        d.RefreshDocsFolder();
        const QString folder = f.Docs() + u"/DOC5"_s;
        auto& inner = f.Child<QComboBox>("CboDocBasic");
        auto& nested = f.Child<QRadioButton>("OptToInnerFolder");
        nested.click();
        QCOMPARE(inner.currentIndex(), 0);
        const QString first = folder + u'/' + inner.itemText(0);
        QCOMPARE(Slashed(d.FileNameToSave()), first + u'/' + kName);
        QVERIFY(QFileInfo(first).isDir());
        f.Child<QRadioButton>("OptToFolder").click();
        QCOMPARE(inner.currentIndex(), -1);
        QCOMPARE(Slashed(d.FileNameToSave()), folder + u'/' + kName);
        inner.setCurrentIndex(1);
        QVERIFY(nested.isChecked());
        const QString second = folder + u'/' + inner.itemText(1);
        QCOMPARE(Slashed(d.FileNameToSave()), second + u'/' + kName);

        for (const char* file : {"T1.doc", "S7.pdf", "t12.docx", "Tax.doc"}) {
            QVERIFY(test::WriteFile(folder + u'/' + QLatin1String(file), {}));
        }
        QVERIFY(test::WriteFile(second + u"/T50.doc"_s, {}));
        SetSourceExt(ext);
        f.Child<QLineEdit>("TxtDocName").setText(u"שם אחר"_s);
        f.Child<QPushButton>("CmdMPlus").click();
        QCOMPARE(f.Child<QLineEdit>("TxtDocName").text(), numbered);
        QCOMPARE(Slashed(d.FileNameToSave()), second + u'/' + numbered);
    }

    // A reply to a filed mail: the row appears after the dialog, Ctrl+1 takes it as the
    // lists would, and nothing is taken before; without the memory the dialog is as always.
    void suggestedTargets_data() {
        QTest::addColumn<QString>("tik");
        QTest::addColumn<bool>("memory");
        QTest::addColumn<QStringList>("labels");  // LakNum, LakName, LblSug, LTik, LTikNum
        QTest::addColumn<QString>("folder");
        QTest::newRow("case") << u"2"_s << true
                              << QStringList{"1001", "ישראל ישראלי", "W", "2", "1001-2"}
                              << u"/DOC1001/W/2/"_s;
        QTest::newRow("client") << QString() << true
                                << QStringList{"1002", "עיריית חולון", "F", "", ""}
                                << u"/DOC1002/"_s;
        QTest::newRow("no memory") << u"2"_s << false << QStringList() << QString();
    }

    void suggestedTargets() {
        QFETCH(QString, tik);
        QFETCH(bool, memory);
        QFETCH(QStringList, labels);
        QFETCH(QString, folder);
        DialogFixture f;
        const QString client = tik.isEmpty() ? u"1002"_s : u"1001"_s;
        const QString original = f.Root() + u"/original.eml"_s;
        QVERIFY(test::WriteFile(original, ClientMail("a1@client.example", {})));
        if (memory) {
            SetMainPath(f.DataDir());
            auto db = Database::Open(u"MDOCS"_s, false);
            const std::optional<MailIdentity> mail = ReadMailIdentity(original);
            if (!mail) {
                QSKIP("This build reads no mail (the Windows one has no GMime).");
            }
            EnsureMailMemory(*db);
            RememberMail(*db, *mail, {client, tik}, u"\\DOCS\\original.eml"_s,
                         QDateTime(QDate(2026, 12, 3), QTime(10, 0)));
        }
        const QString reply = f.Root() + u"/reply.eml"_s;
        QVERIFY(test::WriteFile(reply, ClientMail("a2@client.example", "a1@client.example")));
        FrmGetDocDet& d = Shown(f);
        d.SuggestForMail(reply);
        if (!memory) {
            QTest::qWait(500);
            QVERIFY(!f.Child<QGroupBox>("grpSuggest").isVisible());
            QVERIFY(d.findChildren<QPushButton*>(u"CmdSuggest1"_s).isEmpty());
            return;
        }
        QTRY_VERIFY(d.findChild<QPushButton*>(u"CmdSuggest1"_s));
        const QPushButton& row = *d.findChild<QPushButton*>(u"CmdSuggest1"_s);
        QVERIFY(row.isVisible());
        QVERIFY2(row.text().contains(client) && row.text().contains(u"3.12.2026"_s),
                 qPrintable(row.text()));
        QVERIFY(d.findChildren<QPushButton*>(u"CmdSuggest2"_s).isEmpty());
        QCOMPARE(f.Child<QLabel>("LakNum").text(), QString());
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(&d, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE((QStringList{f.Child<QLabel>("LakNum").text(), f.Child<QLabel>("LakName").text(),
                              f.Child<QLabel>("LblSug").text(), f.Child<QLabel>("LTik").text(),
                              f.Child<QLabel>("LTikNum").text()}),
                 labels);
        QCOMPARE(Slashed(d.FileNameToSave()), f.Docs() + folder + kName);
    }

    // Arrow keys leave the focus on a button, so they never carry it to the confirming one.
    void arrowsStayOnButton() {
        DialogFixture f;
        Shown(f);
        auto& client = f.Child<QPushButton>("CmdLak");
        client.setFocus();
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
            QTest::keyClick(&client, key);
        }
        QCOMPARE(QApplication::focusWidget(), &client);
    }

    // The refusals, the name clash and what the confirmed dialog holds.
    void confirming() {
        DialogFixture f;
        FrmGetDocDet& d = Shown(f, [](FrmGetDocDet& w) {
            w.SetDefultName(QString());
            w.SetIsCaptureMail(true);
            w.SetPartOf(5);
        });
        auto& ok = f.Child<QPushButton>("CmdOK");
        f.Child<QLineEdit>("TxtRemark").setText(u"הערה"_s);
        ok.click();
        const QStringList choice{u"5"_s, u"H"_s, u"4"_s, u"9"_s, u"9-1"_s};
        const char* labels[] = {"LakNum", "LblSug", "LSugTik", "LTik", "LTikNum"};
        for (int i = 0; i < 5; ++i) {
            f.Child<QLabel>(labels[i]).setText(choice[i]);
        }
        ok.click();
        QCOMPARE(f.Ui().Texts(), QStringList({"חובה לבחור לקוח / תיק רלוונטים לתיוק המסמך",
                                              "חובה לקבוע שם למסמך שישמר"}));
        QCOMPARE(f.Ui().Messages().back().style, int(vbCritical));
        QVERIFY(d.isVisible());
        f.Ui().Clear();

        // A file of the same name with an extension is no clash.
        f.Child<QLineEdit>("TxtDocName").setText(kName);
        const QString target = d.FileNameToSave();
        QVERIFY(test::WriteFile(target + u".doc"_s, {}));
        ok.click();
        QVERIFY(!d.isVisible());
        // One without is: No, the default, keeps the dialog open; Yes confirms.
        d.show();
        QVERIFY(test::WriteFile(target, {}));
        f.Ui().QueueAnswer(vbNo);
        ok.click();
        QVERIFY(d.isVisible());

        f.Child<QComboBox>("CboTeur").setEditText(u"תיאור חופשי"_s);
        f.Child<QComboBox>("CboSecTeur").setCurrentIndex(1);
        // The current time, from a button that never stays down.
        auto& now = f.Child<QPushButton>("CmdNow");
        now.click();
        QVERIFY(!now.isChecked());
        // The pop-up box is open only with a reminder, and keeps its tick when closed.
        auto& memo = f.Child<QCheckBox>("ChkIsMemo");
        auto& popup = f.Child<QCheckBox>("ChkIsJumpMemo");
        memo.click();
        popup.click();
        memo.click();
        QVERIFY(!popup.isEnabled());
        memo.click();
        f.Child<GDate>("TDateMemo").SetValue(QDate(2026, 4, 1));
        f.Ui().QueueAnswer(vbYes);
        ok.click();
        QVERIFY(!d.isVisible());
        QCOMPARE(f.Ui().Texts(), QStringList(2, u"קיים קובץ בשם זה האם לשכתבו : \r\n\u2066"_s +
                                                    target + u"\u2069"_s));
        QCOMPARE(f.Ui().Messages().front().style, int(vbQuestion | vbYesNo | vbDefaultButton2));

        QVERIFY(!d.IsCancel());
        QCOMPARE(d.FileNameToSave(), target);
        const DocDetails v = d.Details();
        QCOMPARE(QStringList({v.clientNumber, v.kindLetter, v.subKind, v.caseNumber, v.caseCode}),
                 choice);
        QCOMPARE(
            QStringList({v.handlers, v.description, v.moreDescription, v.remark, v.reminderTime}),
            QStringList({"דנה כהן", "תיאור חופשי", "העתק", "הערה", "14:05"}));
        QVERIFY(v.reminder && v.popup && !v.createdUnlocked);
        QCOMPARE(QList<QDate>({v.reminderDate, v.receivedDate, v.createdDate}),
                 QList<QDate>({QDate(2026, 4, 1), QDate(2026, 3, 17), QDate(2026, 3, 17)}));
        QCOMPARE(v.origin, std::optional<int>(5));
        QCOMPARE(v.status, std::optional<int>(2));
    }

    // What confirmation refuses, naming the field, with the dialog left open and the name as
    // typed.
    void refusedAtConfirmation_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("memoDate");  // empty: no reminder; "-": ticked, date cleared
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("message");  // empty: confirmed
        QTest::addColumn<bool>("noReceived");  // the received date box left without a date
        const auto row = [](const char* name, const QString& typed, const QString& memoDate,
                            const QString& time, const QString& message, bool noReceived = false) {
            QTest::newRow(name) << typed << memoDate << time << message << noReceived;
        };
        const QString noName = u"חובה לקבוע שם למסמך שישמר"_s;
        const QString april = u"01-04-2026"_s;
        row("blanks", u"  "_s, {}, {}, noName);
        // Windows drops blanks and dots at a name's end, and cannot open its device names.
        row("blanks and dots", u". ."_s, {}, {}, noName);
        row("device name", u"Nul "_s, {}, {},
            u"השם \"Nul\" הוא שם שמור של Windows להתקן (\u2066CON, PRN, AUX, NUL, "
            "COM1-COM9, LPT1-LPT9\u2069) ואינו יכול לשמש שם של מסמך."_s);
        row("time 25:70", kName, april, u"25:70"_s,
            u"שעת תזכורת אינה תקינה : \u206625:70\u2069\r\nיש לקלוט שעה בין 00:00 ל-23:59"_s);
        row("reminder without date", kName, u"-"_s, u"08:00"_s,
            u"יש לקלוט תאריך תזכורת, או לבטל את סימון התזכורת"_s);
        row("empty time is 08:00", kName, april, {}, {});
        row("time 7:5", kName, april, u"7:5"_s, {});
        // A date that could not be read is no date, and a row never gets the zero date for it.
        row("no received date", kName, {}, {}, u"יש לקלוט תאריך קבלה במשרד תקין"_s, true);
    }
    void refusedAtConfirmation() {
        QFETCH(QString, name);
        QFETCH(QString, memoDate);
        QFETCH(QString, time);
        QFETCH(QString, message);
        QFETCH(bool, noReceived);
        DialogFixture f;
        FrmGetDocDet& d = Shown(f);
        f.Child<QLabel>("LakNum").setText(u"5"_s);
        if (noReceived) {
            f.Child<GDate>("TDateRecieved").SetValue(QVariant(0));
        }
        f.Child<QLineEdit>("TxtDocName").setText(name);
        if (!memoDate.isEmpty()) {
            f.Child<QCheckBox>("ChkIsMemo").click();
            f.Child<GDate>("TDateMemo").SetValue(memoDate == u"-"_s ? QVariant(0) : memoDate);
            f.Child<QLineEdit>("TxtMemoTime").setText(time);
        }
        f.Ui().Clear();
        f.Child<QPushButton>("CmdOK").click();
        QCOMPARE(f.Ui().Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(d.isVisible(), !message.isEmpty());
        QCOMPARE(f.Child<QLineEdit>("TxtDocName").text(), name);
        if (!message.isEmpty()) {
            QCOMPARE(f.Ui().Messages().front().style, int(vbCritical));
        }
    }

    // A client folder that cannot be made leaves the target where it was, and says so.
    void clientFolderThatCannotBeMade() {
        DialogFixture f;
        FrmGetDocDet& d = Shown(f);
        const QString before = d.DirToSave();
        QVERIFY(test::WriteFile(f.Docs() + u"/DOC1002"_s, {}));
        test::QueueChoice(f.Ui(), "NUM", u"1002"_s);
        f.Child<QPushButton>("CmdLak").click();
        QCOMPARE(f.Child<QLabel>("LakNum").text(), u"1002"_s);
        QVERIFY2(f.Ui().Texts().endsWith(u"בעיה בבניית ספריית לקוח/תיק\r\n\u20661002\u2069"_s),
                 qPrintable(f.Ui().Texts().join(u'|')));
        QCOMPARE(d.DirToSave(), before);
    }

    // A case whose number Windows cannot have in a folder's name is not taken: the labels and
    // the target stay with the client, and the user is told which value to correct.
    void caseWindowsCannotHave() {
        DialogFixture f;
        FrmGetDocDet& d = Shown(f);
        f.Exec(u"ZORVA"_s,
               u"INSERT INTO LOOKFOR (LakNum, OptKey, Sug, Tik, Code) VALUES "
               "('1001', 1, 'N', '9:1', 'x')"_s);
        test::QueueChoice(f.Ui(), "NUM", u"1001"_s);
        f.Child<QPushButton>("CmdLak").click();
        const QString before = d.DirToSave();
        f.Ui().Clear();
        test::QueueChoice(f.Ui(), "Tik", u"9:1"_s);
        f.Child<QPushButton>("CmdTik").click();
        QCOMPARE(f.Ui().Texts().size(), 1);
        QVERIFY2(f.Ui().Texts().front().startsWith(u"מספר התיק \"\u20689:1\u2069\""_s),
                 qPrintable(f.Ui().Texts().front()));
        QCOMPARE(f.Child<QLabel>("LTik").text(), QString());
        QCOMPARE(d.DirToSave(), before);
        QVERIFY(!QFileInfo::exists(f.Docs() + u"/DOC1001/N"_s));
    }

    // The buttons that open a picker: the creation-date unlock and the handlers.
    void pickers() {
        DialogFixture f;
        FrmGetDocDet& d = Shown(f);
        // Escape closes the prompt: the right code typed then does not count.
        auto unlock = [&](const QString& code, Qt::Key key) {
            f.Ui().QueueModal([=](QWidget& w) {
                auto& p = dynamic_cast<FrmGetPassword&>(w);
                QCOMPARE(p.Label1().text(), u"קלוט סיסמא לשינוי תאריך היצירה"_s);
                QCOMPARE(p.Text1().echoMode(), QLineEdit::Password);
                p.Text1().setText(code);
                QTest::keyClick(&p.Text1(), key);
            });
            f.Child<QPushButton>("CmdUnlockDate").click();
            return d.Details().createdUnlocked;
        };
        QVERIFY(!unlock(u"5382"_s, Qt::Key_Escape));
        QVERIFY(!unlock(u"53820"_s, Qt::Key_Return));
        QVERIFY(unlock(u"5382"_s, Qt::Key_Return));
        QCOMPARE(f.Ui().Texts(), QStringList{u"ניתן כעת לערוך את תאריך יצירה ולשמור"_s});
        QCOMPARE(f.Ui().Messages().front().style, int(vbExclamation));

        // Closing the user picker keeps the handlers; choosing nobody shows the current user.
        auto pick = [&](const std::optional<QStringList>& names) {
            const QString before = d.Details().handlers;
            f.Ui().QueueModal([&](QWidget& w) {
                auto& picker = dynamic_cast<FrmGetUsers&>(w);
                QCOMPARE(picker.StartUsers(), before);
                QVERIFY(picker.WithAllUsers());
                for (int i = 0; names && i < picker.List1().count(); ++i) {
                    QListWidgetItem* item = picker.List1().item(i);
                    item->setSelected(names->contains(item->text()));
                }
                names ? picker.Command1().click() : picker.reject();
            });
            f.Child<QPushButton>("CmdListOpen").click();
            return d.Details().handlers;
        };
        QCOMPARE(d.Details().handlers, u"דנה כהן"_s);
        QCOMPARE(pick(QStringList{u"יוסי לוי"_s, u"מיכל ברק"_s}), u"יוסי לוי;מיכל ברק"_s);
        QCOMPARE(pick(std::nullopt), u"יוסי לוי;מיכל ברק"_s);
        QCOMPARE(pick(QStringList{}), u"דנה כהן"_s);
    }

    void timeAndDateFilters() {
        DialogFixture f;
        Shown(f);
        QLineEdit& time = f.Child<QLineEdit>("TxtMemoTime");
        QLineEdit& date = f.Child<GDate>("TDateMemo").TDBDate1().Edit();
        int invalid = 0;
        connect(&f.Child<GDate>("TDateMemo"), &GDate::InvalidInput, this, [&] { ++invalid; });
        // Whether a key typed over the whole text changes it.
        auto changes = [](QLineEdit& edit, Qt::Key key, QChar c) {
            edit.setFocus();
            edit.selectAll();
            const QString before = edit.text();
            QTest::sendKeyEvent(QTest::Click, &edit, key, QString(c), Qt::NoModifier);
            return edit.text() != before;
        };
        // Backspace is filtered like a character; each box refuses what the other takes.
        QVERIFY(!changes(time, Qt::Key_Slash, u'/'));
        QVERIFY(!changes(time, Qt::Key_Backspace, u'\b'));
        QVERIFY(changes(time, Qt::Key_Colon, u':'));
        QVERIFY(!changes(date, Qt::Key_A, u'a'));
        QVERIFY(changes(date, Qt::Key_3, u'3'));
        QTest::keyClick(&date, Qt::Key_F2);  // an unfinished date left behind is reported
        // A refused character never reaches the date box as invalid input.
        QCOMPARE(invalid, 0);
        // Keys without a character pass.
        time.setCursorPosition(0);
        QTest::keyClick(&time, Qt::Key_Right);
        QCOMPARE(time.cursorPosition(), 1);
    }

    // In the name, a forbidden character typed is refused; pasted, the name is put back.
    // Allowed text still goes in both ways.
    void nameFilter_data() {
        QTest::addColumn<bool>("paste");
        QTest::newRow("typed") << false;
        QTest::newRow("pasted") << true;
    }
    void nameFilter() {
        QFETCH(bool, paste);
        DialogFixture f;
        FrmGetDocDet& d = Shown(f);
        auto& name = f.Child<QLineEdit>("TxtDocName");
        name.setFocus();
        const QString target = d.FileNameToSave();
        name.setCursorPosition(2);
        if (paste) {
            QApplication::clipboard()->setText(u"..\\..\\x"_s);
            QTest::keyClick(&name, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(&name, ':');
        }
        QCOMPARE(name.text(), kName);
        QCOMPARE(f.Ui().Texts(),
                 QStringList{u"אסור לקלוט כחלק משם קובץ את התווים הבאים : /\\:*?\"<>|"_s});
        QCOMPARE(f.Ui().Messages().front().style, int(vbCritical));
        QCOMPARE(d.FileNameToSave(), target);
        f.Ui().Clear();

        name.setCursorPosition(2);
        QApplication::clipboard()->setText(u"-2"_s);
        QTest::keyClick(&name, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&name, '7');
        QCOMPARE(name.text(), kName.left(2) + u"-27"_s + kName.mid(2));
        QCOMPARE(d.FileNameToSave(), d.DirToSave() + name.text());
    }

    // The Hebrew layout on the text boxes, the English one on the time; each box is entered
    // on the English layout, which comes back when the box is left.
    void layoutOnEntry_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("layout");
        QTest::newRow("time") << QByteArray("TxtMemoTime") << u"00000409"_s;
        QTest::newRow("name") << QByteArray("TxtDocName") << u"0000040D"_s;
        QTest::newRow("description") << QByteArray("CboTeur") << u"0000040D"_s;
        QTest::newRow("more description") << QByteArray("CboSecTeur") << u"0000040D"_s;
        QTest::newRow("remark") << QByteArray("TxtRemark") << u"0000040D"_s;
    }
    void layoutOnEntry() {
        QFETCH(QByteArray, control);
        QFETCH(QString, layout);
        DialogFixture f;
        FrmGetDocDet& d = Shown(f);
        d.activateWindow();
        test::ScopedRecordingKeyboard keyboard;
        f.Child<QPushButton>("CmdLak").setFocus();
        QWidget& box = f.Child<QWidget>(control.constData());
        box.setFocus();
        QTRY_VERIFY(box.hasFocus());
        QCOMPARE(CurrentKeyboardPlatform().ActiveLayoutName(), layout);
        f.Child<QPushButton>("CmdLak").setFocus();
        QTRY_VERIFY(!box.hasFocus());
        QCOMPARE(CurrentKeyboardPlatform().ActiveLayoutName(), u"00000409"_s);
    }
};

QTEST_MAIN(TestFilingDialog)
#include "test_filing_dialog.moc"
