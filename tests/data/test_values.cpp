// Value helpers and the splitting of SELECT statements.
#include <QtTest>

#include "data/sql_parts.h"
#include "data/values.h"
#include "error_of.h"
#include "util/errors.h"

using namespace zv;
using namespace Qt::Literals::StringLiterals;

class TestValues : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The 16-bit conversion gives 0 on overflow, the 32-bit one and the Double raise error 6
    // (shown as -6); both round half to even.
    void numbers_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("asInt");
        QTest::addColumn<qint64>("asLng");
        QTest::addColumn<double>("asDbl");
        const auto row = [](const char* name, const QVariant& v, qint64 i, qint64 l, double d) {
            QTest::newRow(name) << v << i << l << d;
        };
        row("blanks around", u"  42 "_s, 42, 42, 42);
        row("12.5 down to even", u"12.5"_s, 12, 12, 12.5);
        row("-2.5 to even", u"-2.5"_s, -2, -2, -2.5);
        row("double 1.5 up to even", 1.5, 2, 2, 1.5);
        row("16-bit min", u"-32768"_s, -32768, -32768, -32768);
        row("rounds over 16 bits", u"32767.5"_s, 0, 32768, 32767.5);
        row("32-bit max", u"2147483647"_s, 0, 2147483647, 2147483647);
        row("rounds over 32 bits", u"2147483647.5"_s, 0, -6, 2147483647.5);
        row("below 32 bits", u"-2147483649"_s, 0, -6, -2147483649.0);
        row("beyond a double", u"1e400"_s, 0, -6, -6);
        row("text", u"12abc"_s, 0, 0, 0);
        row("inf is a word", u"inf"_s, 0, 0, 0);
        row("grouped", u"1,234"_s, 1234, 1234, 1234);
        row("Null", Null(), 0, 0, 0);
        row("True", true, -1, -1, -1);
    }

    void numbers() {
        QFETCH(QVariant, value);
        QFETCH(qint64, asLng);
        QFETCH(double, asDbl);
        QTEST(qint64(GetIntFromStr(value)), "asInt");
        const long lng = test::ErrorOf([&] { QCOMPARE(qint64(GetLngFromStr(value)), asLng); });
        QCOMPARE(lng, asLng == -6 ? long(err::Overflow) : 0L);
        const long dbl = test::ErrorOf([&] { QCOMPARE(GetDblFromStr(value), asDbl); });
        QCOMPARE(dbl, asDbl == -6 ? long(err::Overflow) : 0L);
    }

    void quotesNullsAndMax() {
        // Bound as text, Empty and Null are the empty text, never SQL NULL.
        QCOMPARE(BoundText(u"צ'ק O''Brien"_s), u"צ'ק O''Brien"_s);
        for (const QVariant& missing : {Null(), Empty(), QVariant(QString())}) {
            QVERIFY(!BoundText(missing).isNull() && BoundText(missing).isEmpty());
        }
        // A null QString is text, not Null.
        QVERIFY(IsNullVal(Null()) && !IsNullVal(Empty()) && !IsNullVal(QVariant(QString())));
    }

    // The SELECT, WHERE and ORDER parts, joined by "|": the table bracketed once, the WHERE
    // part to the end or to ORDER; WHERE and ORDER in any case, in upper case only when the
    // case is kept.
    void sqlParts_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("keepCase");
        QTest::addColumn<QString>("parts");
        const auto row = [](const char* name, const char* sql, bool keepCase, const char* parts) {
            QTest::newRow(name) << sql << keepCase << parts;
        };
        row("all three parts", "select * from docs where id>5 order by id", false,
            "SELECT * FROM [DOCS] |WHERE ID>5 |ORDER BY ID");
        row("bracketed table, WHERE to the end", "SELECT * FROM [UMEMO] WHERE 1=0", false,
            "SELECT * FROM [UMEMO] |WHERE 1=0|");
        row("blanks at the end kept", "SELECT * FROM DOCS WHERE [FullName]='a'  ", false,
            "SELECT * FROM [DOCS] |WHERE [FULLNAME]='A'  |");
        row("ORDER without WHERE", "SELECT * FROM [CLIENT] ORDER BY NUM", false,
            "SELECT * FROM [CLIENT] ||ORDER BY NUM");
        row("runs of blanks", "SELECT  *   FROM   docs   WHERE  x=1   ORDER BY x", false,
            "SELECT * FROM [DOCS] |WHERE  X=1 |ORDER BY X");
        row("case kept, lower-case where", "SELECT * FROM Docs where ID=1", true,
            "SELECT * FROM [Docs] where ID=1 ||");
        row("case kept, nothing after the table", "select a from t", true, "select a from [t] ||");
    }
    void sqlParts() {
        QFETCH(QString, sql);
        QFETCH(bool, keepCase);
        const auto found = GetSqlParts(sql, keepCase);
        QTEST(QStringList({found[0], found[1], found[2]}).join(u'|'), "parts");
    }
};

QTEST_MAIN(TestValues)
#include "test_values.moc"
