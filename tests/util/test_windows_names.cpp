// The names Windows can store and open, as the archive's files and folders must have them.
#include <QtTest>

#include "util/windows_names.h"

using namespace zv;
using namespace Qt::Literals::StringLiterals;

class TestWindowsNames : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void names_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");   // what Windows stores for it
        QTest::addColumn<QString>("device");   // the device name it stands for
        QTest::addColumn<QString>("problem");  // a word of why a folder cannot have it
        QTest::newRow("plain") << u"חוזה 2026"_s << u"חוזה 2026"_s << QString() << QString();
        QTest::newRow("blank at the end") << u"abd "_s << u"abd"_s << QString() << u"רווח"_s;
        QTest::newRow("dots and blanks at the end")
            << u"abd. . "_s << u"abd"_s << QString() << u"נקודה"_s;
        QTest::newRow("dot inside") << u"a.b"_s << u"a.b"_s << QString() << QString();
        QTest::newRow("only dots") << u"..."_s << QString() << QString() << u"נקודה"_s;
        QTest::newRow("device") << u"NUL"_s << u"NUL"_s << u"NUL"_s << u"שם שמור"_s;
        QTest::newRow("device in lower case with an extension")
            << u"nul.pdf"_s << u"nul.pdf"_s << u"nul"_s << u"שם שמור"_s;
        QTest::newRow("device with blanks before its extension")
            << u"Com1 .txt"_s << u"Com1 .txt"_s << u"Com1"_s << u"שם שמור"_s;
        QTest::newRow("printer port 9") << u"lpt9"_s << u"lpt9"_s << u"lpt9"_s << u"שם שמור"_s;
        QTest::newRow("port 10 is no device") << u"com10"_s << u"com10"_s << QString() << QString();
        QTest::newRow("device name inside a word")
            << u"CONTRACT"_s << u"CONTRACT"_s << QString() << QString();
        QTest::newRow("device name with a digit after")
            << u"nul1"_s << u"nul1"_s << QString() << QString();
        QTest::newRow("colon") << u"9:1"_s << u"9:1"_s << QString() << u"\":\""_s;
        QTest::newRow("quote") << u"עו\"ד-90"_s << u"עו\"ד-90"_s << QString() << u"\"\"\""_s;
        QTest::newRow("control character") << u"a\tb"_s << u"a\tb"_s << QString() << u"תו בקרה"_s;
    }

    void names() {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, device);
        QFETCH(QString, problem);
        QCOMPARE(WithoutTrailingBlanksAndDots(name), stored);
        QCOMPARE(ReservedDeviceName(name), device);
        const QString found = WindowsNameProblem(name);
        QVERIFY2(problem.isEmpty() ? found.isEmpty() : found.contains(problem), qPrintable(found));
    }
};

QTEST_MAIN(TestWindowsNames)
#include "test_windows_names.moc"
