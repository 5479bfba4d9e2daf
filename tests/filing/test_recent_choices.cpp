// The recent clients and cases of a user, read back from the DOCS rows, on the file
// databases or, in the server build of this program, on PostgreSQL.
#include <QtTest>

#include "filing/batch_choice.h"
#include "filing/recent_choices.h"
#include "filing_fixture.h"
#include "filing_rules/case_kinds.h"
#include "hostile_texts.h"
#include "selection/choice.h"
#include "test_server.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr bool kServer = ZV_RECENT_ON_SERVER;
const QString kUser = u"דנה כהן"_s;

// One DOCS row filed by a user at a moment of March 2026; an empty tik is stored as Null.
void Filed(const QString& user, int day, const QString& client, const QString& tik,
           const QString& sug = u"F"_s) {
    static int n = 0;
    Execute(u"MDOCS"_s,
            u"INSERT INTO DOCS (FULLNAME, LastModificationUser, LastModificationTime, "
            "CLIENT_NUM, SUG, TIK) VALUES ('\\DOCS\\x%1.txt', ?, '2026-03-%2 10:00:00', ?, ?, "
            "?)"_s.arg(++n)
                .arg(day, 2, 10, QLatin1Char('0')),
            {user, client, sug, tik.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : tik});
}

ChoiceLabels Chosen(ScriptedUi& ui, const QString& client, const QString& tik) {
    ChoiceLabels labels;
    QueueChoice(ui, "NUM", client);
    ChooseClient(labels);
    if (!tik.isEmpty()) {
        QueueChoice(ui, "Tik", tik);
        ChooseClientCase(labels);
    }
    return labels;
}

QStringList Fields(const ChoiceLabels& l) {
    return {l.lakNum, l.lakName, l.lblSug, l.lSugTik, l.lTik, l.lTikNum, l.lTeurSugTik, l.lTeurTik};
}

}  // namespace

class TestRecentChoices : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { ZV_REQUIRE_TEST_SERVER_IF(kServer); }

    void newestDistinctOfTheUser() {
        FilingFixture f(kServer);
        SetOptKeyLakTik(Told());
        QVERIFY(RecentChoices(kUser, Told()).empty());
        Filed(kUser, 1, u"1002"_s, {});
        Filed(kUser, 2, u"1001"_s, u"2"_s, u"W"_s);
        Filed(kUser, 3, u"1002"_s, {});               // filed again: newer
        Filed(kUser, 4, u"9999"_s, {});               // no such client
        Filed(kUser, 5, u"1001"_s, u"99"_s, u"N"_s);  // no such case
        Filed(u"יוסי לוי"_s, 6, u"1004"_s, {});       // another user's
        Filed(kUser, 7, u"1003"_s, {});
        Execute(u"MDOCS"_s, u"UPDATE DOCS SET TIK='' WHERE CLIENT_NUM='1003'"_s);
        Filed(kUser, 8, u"1003"_s, {});  // Null and empty: one client

        const auto recent = RecentChoices(kUser, Told());
        // The labels are the list windows' own for the same client and case, the case kind by
        // its name as the dialog shows it after load.
        QCOMPARE(recent.size(), std::size_t(3));
        QCOMPARE(Fields(recent[0].labels), Fields(Chosen(f.Ui(), u"1003"_s, {})));
        QCOMPARE(Fields(recent[1].labels), Fields(Chosen(f.Ui(), u"1002"_s, {})));
        QCOMPARE(Fields(recent[2].labels), Fields(Chosen(f.Ui(), u"1001"_s, u"2"_s)));
        QVERIFY(!recent[2].labels.lTeurSugTik.isEmpty());
        QCOMPARE(recent[1].text, u"\u20661002\u2069 עיריית חולון"_s);
        QVERIFY2(recent[2].text.endsWith(u" \u20662\u2069"_s), qPrintable(recent[2].text));
        QCOMPARE(RecentChoices(kUser, Told(), 2).size(), std::size_t(2));

        // Ten at most, however many the user filed to.
        for (int i = 1; i <= 12; ++i) {
            Filed(kUser, 8 + i, QString::number(1000 + i), {});
        }
        const auto ten = RecentChoices(kUser, Told());
        QCOMPARE(ten.size(), std::size_t(10));
        QCOMPARE(ten.front().labels.lakNum, u"1012"_s);
        QCOMPARE(ten.back().labels.lakNum, u"1003"_s);
    }

    // A user name and a client number that would end, widen or break a statement pasted
    // together from them: the user's own filing is found by both, and nobody else's.
    void hostileUserAndClient_data() { AddHostileTexts(); }

    void hostileUserAndClient() {
        QFETCH(QString, value);
        FilingFixture f(kServer);
        const QString num = u"ע"_s + value;
        Execute(u"OFFICE"_s, u"INSERT INTO CLIENT (NUM, F_NAME, L_NAME) VALUES (?, 'אבי', ?)"_s,
                {num, value});
        const auto clients = Rows(u"OFFICE"_s, u"SELECT * FROM CLIENT"_s).size();
        const auto docs = Rows(u"MDOCS"_s, u"SELECT * FROM DOCS"_s).size();
        Filed(value, 1, num, {});
        // Names a pattern or a pasted text would confuse with the user's.
        Filed(value + u"x"_s, 2, u"1002"_s, {});
        Filed(u"5a_x"_s, 3, u"1003"_s, {});
        Filed(u"O"_s, 4, u"1004"_s, {});

        const auto recent = RecentChoices(value, Told());
        QCOMPARE(recent.size(), std::size_t(1));
        QCOMPARE(recent[0].labels.lakNum, num);
        QCOMPARE(recent[0].labels.lakName, u"אבי "_s + value.trimmed());
        const auto chosen = ClientChoice(num);
        QVERIFY(chosen.has_value());
        QCOMPARE(Fields(*chosen), Fields(recent[0].labels));
        QVERIFY(!ClientChoice(value).has_value());
        QCOMPARE(Rows(u"OFFICE"_s, u"SELECT * FROM CLIENT"_s).size(), clients);
        QCOMPARE(Rows(u"MDOCS"_s, u"SELECT * FROM DOCS"_s).size(), docs + 4);
    }
};

QTEST_MAIN(TestRecentChoices)
#include "test_recent_choices.moc"
