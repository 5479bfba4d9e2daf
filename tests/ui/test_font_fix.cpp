// The window font fixes: which controls change, the per-user marker that stops them, the
// medium font of the settings and its cache.
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "controls/gdate.h"
#include "test_case.h"
#include "test_files.h"
#include "ui/font_fix.h"
#include "util/settings_store.h"
#include "util/state.h"

using namespace zv;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kArial = u"Arial"_s;

// A window with one control of each interesting kind, all in Arial 11.
class Window : public QWidget {
  public:
    Window() {
        Add<QCheckBox>("ChkMarlett")->setFont(QFont(u"Marlett"_s, 11));
        Add<QCheckBox>("CmdSearch");
        Add<QCheckBox>("chkcolor_2");  // member of an exempt control array, other case
        Add<QPushButton>("CmdSearchTik")->setCheckable(true);
        Add<QCheckBox>("CmdOK");
        Add<QPushButton>("CmdGet");  // an exempt name, but a plain button
        Add<QLabel>("Label1");
        Add<QLineEdit>("TxtDocName");
        Add<GDate>("TDate");
    }
    QFont FontOf(const QString& name) const { return findChild<QWidget*>(name)->font(); }

  private:
    template <class T>
    T* Add(const char* name) {
        auto* w = new T(this);
        w->setObjectName(QLatin1String(name));
        w->setFont(QFont(kArial, 11));
        return w;
    }
};

void SaveGeneral(const QString& key, const QString& value) {
    SaveSetting(u"Kavex32"_s, u"General"_s, key, value);
}

}  // namespace

class TestFontFix : public test::TestCase {
    Q_OBJECT
    void SetUp() override {
        SetMainPath(Env().DataDir());
        SetMyUser(u"7"_s);
    }

  private Q_SLOTS:
    // Which controls of a window get the fixed font at 8 points, and which keep their own;
    // another user's marker leaves the fixes on, this user's stops them.
    void fixesControls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("marker");  // the user of a stop marker; empty: none
        QTest::newRow("check box") << u"CmdOK"_s << true << QString();
        QTest::newRow("exempt name, plain button") << u"CmdGet"_s << true << QString();
        QTest::newRow("label") << u"Label1"_s << true << QString();
        QTest::newRow("text box") << u"TxtDocName"_s << true << QString();
        QTest::newRow("date box") << u"TDate"_s << true << QString();
        QTest::newRow("symbol font") << u"ChkMarlett"_s << false << QString();
        QTest::newRow("exempt name") << u"CmdSearch"_s << false << QString();
        QTest::newRow("exempt array, other case") << u"chkcolor_2"_s << false << QString();
        QTest::newRow("exempt name, toggle button") << u"CmdSearchTik"_s << false << QString();
        QTest::newRow("another user's marker") << u"Label1"_s << true << u"8"_s;
        QTest::newRow("this user's marker") << u"Label1"_s << false << u"7"_s;
    }
    void fixesControls() {
        QFETCH(QString, name);
        QFETCH(bool, fixed);
        QFETCH(QString, marker);
        if (!marker.isEmpty()) {
            QVERIFY(test::WriteFile(Env().DataDir() + u"/GDetDef/StopFixFonts."_s + marker, {}));
        }
        Window w;
        FixControlsFontOnMe(w);
        const QFont f = w.FontOf(name);
        QCOMPARE(f.family(), fixed ? FixedFontFamily() : Window().FontOf(name).family());
        QCOMPARE(f.pointSize(), fixed ? 8 : 11);
    }

    void fixedFontHasHebrewGlyphs() {
        QLabel label(u"שלום"_s);
        label.setObjectName(u"Label1"_s);
        FixControlCharset(label);
        const QFontMetrics metrics(label.font());
        for (const QChar ch : u"אבגדהוזחטיכלמנסעפצקרשת"_s) {
            QVERIFY2(metrics.inFont(ch), qPrintable(QFontInfo(label.font()).family()));
        }
    }

    // The special pair wins while its size is a number; else the other pair, when complete. A
    // size too large for a number is reported at each control, which keeps its font.
    void mediumFont_data() {
        QTest::addColumn<QStringList>("settings");  // key=value pairs
        QTest::addColumn<QString>("family");        // empty: nothing changes
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("overflows");
        QTest::newRow("special pair wins")
            << QStringList{"MedFontNameSpe=Tahoma", "MedFontSizeSpe=10.5", "MedFontName=Courier",
                           "MedFontSize=12"}
            << u"Tahoma"_s << 10.5 << 0;
        QTest::newRow("special size not numeric, fallback pair")
            << QStringList{"MedFontNameSpe=Tahoma", "MedFontSizeSpe=abc", "MedFontName=Courier",
                           "MedFontSize=12"}
            << u"Courier"_s << 12.0 << 0;
        QTest::newRow("special size empty, no fallback")
            << QStringList{"MedFontNameSpe=Tahoma"} << QString() << 0.0 << 0;
        QTest::newRow("special size overflows")
            << QStringList{"MedFontNameSpe=Tahoma", "MedFontSizeSpe=1e999"} << QString() << 0.0
            << 6;
    }

    // Labels, buttons and check boxes take it; text boxes and symbol buttons do not.
    void mediumFont() {
        QFETCH(QStringList, settings);
        QFETCH(QString, family);
        QFETCH(double, size);
        QFETCH(int, overflows);
        for (const QString& pair : settings) {
            SaveGeneral(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        }
        Window w;
        const QStringList changing = {"Label1", "CmdOK", "CmdGet"};
        for (const QString& name :
             changing + QStringList{"TxtDocName", "CmdSearch", "chkcolor_2"}) {
            auto* control = w.findChild<QWidget*>(name);
            SetMedFont(*control);
            const bool changed = !family.isEmpty() && changing.contains(name);
            QCOMPARE(control->font().family(), changed ? family : kArial);
            QCOMPARE(control->font().pointSizeF(), changed ? size : 11.0);
        }
        QCOMPARE(Ui().Texts(), QStringList(overflows, u"6-0--Overflow"_s));
    }

    void mediumFontCache_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("family");  // after the settings change
        QTest::newRow("special pair is kept") << u"Spe"_s << u"Tahoma"_s;
        QTest::newRow("fallback pair is read each time") << QString() << u"Courier"_s;
    }

    void mediumFontCache() {
        QFETCH(QString, suffix);
        QFETCH(QString, family);
        SaveGeneral(u"MedFontName"_s + suffix, u"Tahoma"_s);
        SaveGeneral(u"MedFontSize"_s + suffix, u"10"_s);
        QLabel first;
        SetMedFont(first);
        QCOMPARE(first.font().family(), u"Tahoma"_s);
        SaveGeneral(u"MedFontName"_s + suffix, u"Courier"_s);
        SaveGeneral(u"MedFontSize"_s + suffix, u"14"_s);
        QLabel second;
        SetMedFont(second);
        QCOMPARE(second.font().family(), family);
        QCOMPARE(second.font().pointSizeF(), family == u"Tahoma"_s ? 10.0 : 14.0);
    }
};

QTEST_MAIN(TestFontFix)
#include "test_font_fix.moc"
