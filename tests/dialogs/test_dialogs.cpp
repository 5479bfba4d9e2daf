// The small modal dialogs: the password prompt, save-as and the user picker over the
// PUB.MDB of a sample installation.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include "data/database.h"
#include "dialogs/frm_get_password.h"
#include "dialogs/frm_get_users.h"
#include "dialogs/frm_save_as.h"
#include "hostile_texts.h"
#include "sample_install/sample_install.h"
#include "test_case.h"
#include "util/state.h"

using namespace zv;
using namespace Qt::Literals::StringLiterals;

namespace {

// The sample installation's user and three of its office's users.
const QString kDana = u"דנה כהן"_s;
const QString kYossi = u"יוסי לוי"_s;
const QString kMichal = u"מיכל ברק"_s;
const QString kRon = u"עו\"ד רון שמיר"_s;

enum How { kButton, kEnter, kCloseBox, kEscape, kCancelButton };

// Ends a dialog the way a user would: a button, Enter or Escape in a field, the close box.
void Answer(QWidget& window, QWidget& field, QAbstractButton& button, How how) {
    if (how == kButton) {
        QTest::mouseClick(&button, Qt::LeftButton);
    } else if (how == kCloseBox) {
        window.close();
    } else {
        QTest::keyClick(&field, how == kEscape ? Qt::Key_Escape : Qt::Key_Return);
    }
}

}  // namespace

class TestDialogs : public test::TestCase {
    Q_OBJECT
    void SetUp() override {
        CreateSampleInstallation(Env().DataDir(), {});
        SetMainPath(Env().DataDir());
        SetUserCode(u"100"_s);
    }

  private Q_SLOTS:
    // Every way of closing a picker, checked on the password prompt.
    void passwordAnswers_data() {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("passChar");  // empty: what is typed shows
        QTest::newRow("button, unmasked") << int(kButton) << QString();
        QTest::newRow("Enter in the text box") << int(kEnter) << u"#"_s;
        QTest::newRow("close box") << int(kCloseBox) << u"*"_s;
        QTest::newRow("Escape") << int(kEscape) << u"*"_s;
    }
    void passwordAnswers() {
        QFETCH(int, how);
        QFETCH(QString, passChar);
        FrmGetPassword frm;
        frm.SetPassChar(passChar);
        QString displayed;
        Ui().QueueModal([&](QWidget&) {
            QTest::keyClicks(&frm.Text1(), u"ab12"_s);
            displayed = frm.Text1().displayText();
            Answer(frm, frm.Text1(), frm.Command1(), How(how));
        });
        ShowModal(frm);
        QCOMPARE(displayed, passChar.isEmpty() ? u"ab12"_s : passChar.repeated(4));
        QCOMPARE(frm.IsCancel(), how == kCloseBox || how == kEscape);
        QVERIFY(!frm.isVisible());
    }

    void saveAs_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("sug");
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<int>("how");
        const QStringList word = {u"Doc"_s, u"Docx"_s};
        // A Word source is offered the first of the list, not its own extension.
        QTest::newRow("Word document, dots in the name, save button")
            << u"C:\\A\\B\\report.final.docx"_s << 2 << u"C:\\A\\B\\"_s << u"report.final"_s << word
            << int(kButton);
        // Other types keep their own extension first instead of being renamed to .Doc.
        QTest::newRow("PDF document, forward separators, save button")
            << u"/srv/zorvane/DOCS/100/מכתב ללקוח.PDF"_s << 2 << u"/srv/zorvane/DOCS/100/"_s
            << u"מכתב ללקוח"_s << QStringList{u"PDF"_s} + word << int(kButton);
        QTest::newRow("mail, dot in a folder only, cancel button")
            << u"C:\\v1.2\\readme.pdf"_s << 0 << u"C:\\v1.2\\"_s << u"readme"_s
            << QStringList{u"msg"_s, u"eml"_s, u"htm"_s} << int(kCancelButton);
    }
    void saveAs() {
        QFETCH(QString, fileName);
        QFETCH(int, sug);
        QFETCH(QString, dir);
        QFETCH(QString, shownName);
        QFETCH(QStringList, extensions);
        QFETCH(int, how);
        SetSourceExt(QFileInfo(fileName).suffix());
        FrmSaveAs frm;
        frm.SetFileName(fileName);
        frm.SetSug(int16_t(sug));
        QStringList shown;
        const bool cancel = how == kCancelButton;
        Ui().QueueModal([&](QWidget&) {
            for (int i = 0; i < frm.CboEndName().count(); ++i) {
                shown << frm.CboEndName().itemText(i);
            }
            Answer(frm, frm.TxtName(), cancel ? frm.CmdCancel() : frm.CmdSave(),
                   cancel ? kButton : How(how));
        });
        ShowModal(frm);
        QCOMPARE(frm.IsCancel(), cancel);
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.LDir().text(), dir);
        QCOMPARE(frm.TxtName().text(), shownName);
        QCOMPARE(shown, extensions);
        QCOMPARE(frm.CboEndName().currentText(), extensions.first());
        QCOMPARE(frm.findChild<QLabel*>(u"Label1"_s)->text(),
                 sug == 2 ? u"סיומת המסמך"_s : u"סיומת המייל"_s);
    }

    // Enter in the name box never replaces the file that is there, not even typed ahead; Enter
    // on the focused save button does, and Enter confirms a new name. A name of blanks and
    // refused characters is refused where it is typed; the dialog stays.
    void saveAsEnter_data() {
        QTest::addColumn<QString>("first");  // put in the name box before Enter twice; null: kept
        QTest::addColumn<QString>("typed");  // after, at its end; null: Enter on the button
        QTest::addColumn<int>("refusals");
        QTest::newRow("name kept") << QString() << QString() << 0;
        QTest::newRow("new name") << QString() << u" 2"_s << 0;
        QTest::newRow("blanks and refused characters") << u" :? "_s << u" 2"_s << 2;
    }
    void saveAsEnter() {
        QFETCH(QString, first);
        QFETCH(QString, typed);
        QFETCH(int, refusals);
        SetBadFileChars(u"/\\:*?\"<>|"_s);
        FrmSaveAs frm;
        frm.SetFileName(u"/srv/DOCS/מכתב.pdf"_s);
        frm.SetSug(2);
        bool stayed = false;
        Ui().QueueModal([&](QWidget&) {
            if (!first.isNull()) {
                frm.TxtName().setText(first);
            }
            QTest::keyClick(&frm.TxtName(), Qt::Key_Return);
            QTest::keyClick(&frm.TxtName(), Qt::Key_Return);
            stayed = frm.isVisible();
            if (typed.isNull()) {
                frm.CmdSave().setFocus();
                QTest::keyClick(&frm.CmdSave(), Qt::Key_Return);
            } else {
                frm.TxtName().end(false);
                QTest::keyClicks(&frm.TxtName(), typed);
                QTest::keyClick(&frm.TxtName(), Qt::Key_Return);
            }
        });
        ShowModal(frm);
        QVERIFY(stayed);
        QVERIFY(!frm.IsCancel() && !frm.isVisible());
        QCOMPARE(frm.TxtName().text(), (first.isNull() ? u"מכתב"_s : first) + typed);
        QCOMPARE(Ui().Texts(), QStringList(refusals, u"יש לקבוע שם לקובץ הנשמר"_s));
    }

    void usersPicker_data() {
        QTest::addColumn<QString>("startUsers");
        QTest::addColumn<bool>("withAllUsers");
        QTest::addColumn<QList<int>>("clicked");  // rows; when any, confirmed with Enter
        QTest::addColumn<QString>("endUsers");
        const QString all = FrmGetUsers::AllUsersText();
        QTest::newRow("two users, the first of a repeated name")
            << kRon + u';' + kYossi << false << QList<int>() << kYossi + u';' + kRon;
        QTest::newRow("unknown and blank-padded names ignored")
            << u"אין כזה; דנה כהן;"_s + kMichal + u';' + kRon + u' ' << false << QList<int>()
            << kMichal;
        QTest::newRow("all users entry")
            << all + u';' + kDana << true << QList<int>() << all + u';' + kDana;
        QTest::newRow("one added by click")
            << kRon << false << QList<int>{1} << kYossi + u';' + kRon;
        QTest::newRow("the only one taken away") << kDana << false << QList<int>{0} << QString();
    }
    void usersPicker() {
        QFETCH(QString, startUsers);
        QFETCH(bool, withAllUsers);
        QFETCH(QList<int>, clicked);
        QFETCH(QString, endUsers);
        // More users of the office: a repeated name, blanks around a name, no name, Latin.
        Database::OpenFile(u"\\PUB.MDB"_s)
            ->Execute(
                u"INSERT INTO USERS (USERCODE, ST_NUMBER, UserName) VALUES "
                "('100', '5', 'יוסי לוי'), ('100', '7', '  שרה  '), ('100', '8', NULL), "
                "('100', '11', 'Admin')"_s);
        // In the order of their numbers ("10" after "8"); the other office's user is left out.
        const QStringList users{kDana,    kYossi,    kMichal, kYossi,
                                u"שרה"_s, QString(), kRon,    u"Admin"_s};
        FrmGetUsers frm;
        frm.SetStartUsers(startUsers);
        frm.SetWithAllUsers(withAllUsers);
        QStringList texts;
        Ui().QueueModal([&](QWidget&) {
            QListWidget& list = frm.List1();
            for (int i = 0; i < list.count(); ++i) {
                texts << list.item(i)->text();
            }
            for (const int row : clicked) {
                const QRect r = list.visualItemRect(list.item(row));
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
            }
            Answer(frm, list, frm.Command1(), clicked.isEmpty() ? kButton : kEnter);
        });
        ShowModal(frm);
        QCOMPARE(texts,
                 (withAllUsers ? QStringList{FrmGetUsers::AllUsersText()} : QStringList()) + users);
        QVERIFY(!frm.IsCancel());
        QCOMPARE(frm.EndUsers(), endUsers);
    }

    // An office code that would end, widen or break a statement pasted together from it
    // lists the users of that office alone.
    void usersOfAnOddOfficeCode_data() { test::AddHostileTexts(); }
    void usersOfAnOddOfficeCode() {
        QFETCH(QString, value);
        const auto usersNow = [] {
            auto pub = Database::OpenFile(u"\\PUB.MDB"_s);
            QSqlQuery q = pub->Query(u"SELECT count(*) FROM USERS"_s);
            return q.next() ? q.value(0).toInt() : -1;
        };
        auto pub = Database::OpenFile(u"\\PUB.MDB"_s);
        pub->Execute(
            u"INSERT INTO USERS (USERCODE, ST_NUMBER, UserName) VALUES (?, '2', ?), "
            "(?, '1', 'other'), ('5a_x', '1', 'other')"_s,
            {value, value, value + u"x"_s});
        GClose(pub);
        const int users = usersNow();
        SetUserCode(value);
        FrmGetUsers frm;
        QStringList texts;
        Ui().QueueModal([&](QWidget&) {
            for (int i = 0; i < frm.List1().count(); ++i) {
                texts << frm.List1().item(i)->text();
            }
            frm.Command1().click();
        });
        ShowModal(frm);
        QCOMPARE(texts, QStringList{value.trimmed()});
        QCOMPARE(usersNow(), users);
    }

    void missingDatabaseIsReported() {
        QVERIFY(QFile::remove(Env().DataDir() + u"/PUB.MDB"_s));
        FrmGetUsers frm;
        frm.SetWithAllUsers(true);
        frm.SetStartUsers(FrmGetUsers::AllUsersText());
        Ui().QueueModal([&](QWidget&) { frm.Command1().click(); });
        ShowModal(frm);
        QCOMPARE(Ui().Messages().size(), size_t(1));
        const auto& m = Ui().Messages().front();
        QVERIFY2(m.text.startsWith(u"3024-0-initCbo-Could not find file"_s), qPrintable(m.text));
        QCOMPARE(m.style, int(vbOKOnly));
        // The list keeps what was added before the failure, and the selection still applies.
        QCOMPARE(frm.List1().count(), 1);
        QCOMPARE(frm.EndUsers(), FrmGetUsers::AllUsersText());
        Ui().Clear();
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
