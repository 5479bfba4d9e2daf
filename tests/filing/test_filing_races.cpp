// Real filers released at one moment onto one target or from one source, round after round:
// whatever order they take, the archived file, its DOCS row and its UMEMO rows all come from
// one filer, and a document filed by one of them is not filed again by the others.
#include <QtTest>
#include <algorithm>

#include "filing_fixture.h"
#include "test_files.h"
#include "test_server.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Filer {
    QStringList options;
    QString source;
};

// Releases the filers together once they have all started, and waits for every one.
QList<ProcessResult> Together(const FilingFixture& f, int round, const QList<Filer>& filers,
                              const QString& name) {
    const QString barrier = f.DataDir() + u"/../go-%1"_s.arg(round);
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const Filer& filer : filers) {
        processes.push_back(f.StartAtBarrier(barrier, filer.options, filer.source, name));
    }
    QList<ProcessResult> results;
    const bool started = std::all_of(processes.begin(), processes.end(),
                                     [](const auto& p) { return p->waitForStarted(); });
    if (!started || !WriteFile(barrier, {})) {
        return results;
    }
    for (const auto& p : processes) {
        const bool ended = p->waitForFinished(120000) && p->exitStatus() == QProcess::NormalExit;
        results.append({ended ? p->exitCode() : -2,
                        Printed(QString::fromUtf8(p->readAllStandardOutput())),
                        Printed(QString::fromUtf8(p->readAllStandardError()))});
    }
    return results;
}

}  // namespace

class TestFilingRaces : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { ZV_REQUIRE_TEST_SERVER_IF(ZV_SERVER); }

    // 16 filers each replace the document in turn; the last to do so owns file, row and reminders.
    void overwriteRace() {
        FilingFixture f(ZV_SERVER);
        constexpr int n = 16;
        const QString archived = f.Docs() + u"/DOC1001/same.pdf"_s;
        for (int round = 0; round < (ZV_SERVER ? 3 : 4); ++round) {
            // Each round's reminders fall on a day of their own, so a row left from an earlier
            // round does not pass for this one's.
            const QDate day(2026, 3, 20 + round);
            QList<QByteArray> contents;
            QList<Filer> filers;
            for (int i = 0; i < n; ++i) {
                contents << u"round %1, filer %2"_s.arg(round).arg(i).toUtf8();
                const QString reminder =
                    day.toString(u"dd-MM-yyyy"_s) + u" 09:%1"_s.arg(i, 2, 10, QLatin1Char('0'));
                filers.append({{"--on-clash", "overwrite", "--name", "same", "--description",
                                u"desc %1"_s.arg(i), "--reminder", reminder},
                               f.Source(u"r%1-%2.pdf"_s.arg(round).arg(i), contents.back())});
            }

            const QList<ProcessResult> results = Together(f, round, filers, u"same"_s);

            QCOMPARE(results.size(), n);
            for (int i = 0; i < n; ++i) {
                QVERIFY2(results[i].status == 0, qPrintable(results[i].err));
                QCOMPARE(results[i].out, archived + '\n');
                QVERIFY(!QFile::exists(filers[i].source));
            }
            QCOMPARE(FolderEntries(f.Docs() + u"/DOC1001"_s), QStringList{u"same.pdf"_s});
            const int i = int(contents.indexOf(Content(archived)));
            QVERIFY(i >= 0);
            const QList<QVariantMap> rows = f.DocsRows();
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0]["FULLNAME"].toString(), FullName(u"DOC1001/same.pdf"_s));
            QCOMPARE(rows[0]["TEUR"].toString(), u"desc %1"_s.arg(i));
            QCOMPARE(rows[0]["MEMODATE"].toDate(), day);
            QCOMPARE(rows[0]["MEMOHOUR"].toString(), u"09:%1"_s.arg(i, 2, 10, QLatin1Char('0')));
            const QList<QVariantMap> memos = Rows(u"BM"_s, u"SELECT ID, MEMOTIME FROM UMEMO"_s);
            QVERIFY(!memos.isEmpty());
            for (const QVariantMap& m : memos) {
                QCOMPARE(m["ID"].toLongLong(), rows[0]["ID"].toLongLong());
                QCOMPARE(m["MEMOTIME"].toDateTime(), QDateTime(day, QTime(9, i)));
            }
        }
    }

    void oneOfManyFiles_data() {
        QTest::addColumn<bool>("oneSource");
        // Each to a name of its own: the others find it gone or filed, and no second copy or
        // row of it is made.
        QTest::newRow("one source") << true;
        // 8 sources of one content under one name: the others find it filed, as when they run
        // one after another.
        QTest::newRow("one content, one name") << false;
    }

    // 8 filers at one moment, round after round: one files the document, the others refuse.
    void oneOfManyFiles() {
        QFETCH(bool, oneSource);
        FilingFixture f(ZV_SERVER);
        constexpr int n = 8;
        QStringList names;
        for (int round = 0; round < 6; ++round) {
            const QByteArray content = "round " + QByteArray::number(round);
            const QString shared =
                oneSource ? f.Source(u"shared-%1.pdf"_s.arg(round), content) : QString();
            QList<Filer> filers;
            for (int i = 0; i < n; ++i) {
                filers.append({{"--name", oneSource ? u"taker-%1-%2"_s.arg(round).arg(i)
                                                    : u"same-%1"_s.arg(round)},
                               oneSource
                                   ? shared
                                   : f.Source(u"twin-%1-%2.pdf"_s.arg(round).arg(i), content)});
            }

            const QList<ProcessResult> results = Together(f, round, filers, u"x"_s);

            QCOMPARE(results.size(), n);
            int winner = -1;
            for (int i = 0; i < n; ++i) {
                if (results[i].status == 0) {
                    QVERIFY2(winner < 0, qPrintable(u"filed by %1 and %2"_s.arg(winner).arg(i)));
                    winner = i;
                    QVERIFY(!QFile::exists(filers[i].source));
                    continue;
                }
                QVERIFY2(results[i].status == 1, qPrintable(results[i].err));
                if (oneSource) {
                    // Gone before the filer started, while it filed, or found filed.
                    QVERIFY2(results[i].err.contains(u"קריאה לא תקינה של שרות זה"_s) ||
                                 results[i].err.contains(u"המסמך כבר אינו נמצא במקומו"_s) ||
                                 results[i].err.contains(u"מסמך זהה כבר מתויק"_s),
                             qPrintable(results[i].err));
                } else {
                    QVERIFY2(results[i].err.contains(u"המסמך כבר תויק בשם :"_s),
                             qPrintable(results[i].err));
                    QCOMPARE(Content(filers[i].source), content);
                }
            }
            QVERIFY(winner >= 0);
            names << filers[winner].options[1] + u".pdf"_s;
            const QString archived = f.Docs() + u"/DOC1001/"_s + names.back();
            QCOMPARE(results[winner].out, archived + '\n');
            QCOMPARE(FolderEntries(f.Docs() + u"/DOC1001"_s), names);
            QCOMPARE(Content(archived), content);
            QCOMPARE(f.DocsRows().size(), names.size());
        }
    }
};

QTEST_MAIN(TestFilingRaces)
#include "test_filing_races.moc"
