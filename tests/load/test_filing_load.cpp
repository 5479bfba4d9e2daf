// Many filing processes at one moment on one installation. On the file databases another
// program (the sqlite3 shell) keeps taking the write locks of MDOCS.MDB and BM.MDB at random,
// now and then past the busy timeout. Whatever each process was told, it holds: exit 0 is a
// document archived once with its row and all its reminders, exit 3 one archived with its
// row and no reminders, exit 1 one left where it was with nothing in the archive or the
// tables; and nothing half-written remains.
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <memory>
#include <optional>
#include <vector>

#include "database_session.h"
#include "filing_fixture.h"
#include "test_files.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

class TestFilingLoad : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void everyOutcomeHolds();
};

void TestFilingLoad::everyOutcomeHolds() {
    FilingFixture f(ZV_LOAD_ON_SERVER);
    // The benchmark's count; it times the filing alone, without the other program.
    const int bench = qEnvironmentVariableIntValue("ZV_LOAD_PROCESSES");
    const int n = bench > 0 ? bench : 32;
    const bool locking = !ZV_LOAD_ON_SERVER && bench == 0;
    const QString barrier = f.DataDir() + u"/../go"_s;
    QStringList sources;
    QList<QByteArray> contents;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < n; ++i) {
        contents << "document " + QByteArray::number(i) + QByteArray(4096, 'x');
        sources << f.Source(u"load-%1.pdf"_s.arg(i), contents.back());
        QProcess& p = *processes.emplace_back(f.StartAtBarrier(
            barrier, {"--handlers", "דנה כהן;Moshe", "--reminder", "20-03-2026 09:30", "--popup"},
            sources.back(), u"load-%1"_s.arg(i)));
        QVERIFY2(p.waitForStarted(10000), qPrintable(p.errorString()));
    }
    // The sqlite3 shell on each database file, taking its write lock now and then.
    std::optional<DatabaseSession> lockers[2];
    if (locking) {
        lockers[0].emplace(f.DataDir(), u"MDOCS"_s, false);
        lockers[1].emplace(f.DataDir(), u"BM"_s, false);
    }
    QVERIFY(WriteFile(barrier, {}));
    QElapsedTimer timer;
    timer.start();
    const auto running = [&] {
        return std::any_of(processes.begin(), processes.end(),
                           [](const auto& p) { return p->state() != QProcess::NotRunning; });
    };
    QRandomGenerator random{quint32(QDateTime::currentMSecsSinceEpoch())};
    while (locking && running() && timer.elapsed() < 200000) {
        DatabaseSession& locker = *lockers[random.bounded(2)];
        locker.Run("BEGIN IMMEDIATE;");
        // Mostly short holds that the filers wait out; one in six past their busy timeout.
        QTest::qWait(random.bounded(6) == 0 ? random.bounded(5500, 6500) : random.bounded(50, 800));
        locker.Run("COMMIT;");
        QTest::qWait(random.bounded(0, 300));
    }

    QMap<int, int> outcomes;
    QStringList archivedNames;
    QSet<qint64> ids;
    const QString folder = f.Docs() + u"/DOC1001"_s;
    for (int i = 0; i < n; ++i) {
        QProcess& p = *processes[static_cast<size_t>(i)];
        QVERIFY2(p.state() == QProcess::NotRunning || p.waitForFinished(240000),
                 "a filing process did not end");
        const QByteArray err = p.readAllStandardError();
        const QByteArray why = sources[i].toUtf8() + ": " + err;
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, why.constData());
        const int status = p.exitCode();
        ++outcomes[status];
        const QString archived = folder + u"/load-%1.pdf"_s.arg(i);
        const auto rows = Rows(u"MDOCS"_s, "SELECT ID FROM DOCS WHERE FULLNAME='" +
                                               FullName(u"DOC1001/load-%1.pdf"_s.arg(i)) + "'");
        if (status == 1) {
            QCOMPARE(Content(sources[i]), contents[i]);
            QVERIFY2(!QFile::exists(archived), why.constData());
            QVERIFY2(rows.isEmpty(), why.constData());
            continue;
        }
        QVERIFY2(status == 0 || status == 3, why.constData());
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), archived);
        QCOMPARE(Content(archived), contents[i]);
        QVERIFY2(!QFile::exists(sources[i]), why.constData());
        QCOMPARE(rows.size(), 1);
        const qint64 id = rows[0]["ID"].toLongLong();
        QVERIFY2(id > 0 && !ids.contains(id), qPrintable(QString::number(id)));
        ids.insert(id);
        archivedNames << QFileInfo(archived).fileName();
        QStringList memos;
        for (const QVariantMap& m :
             Rows(u"BM"_s, u"SELECT METAPEL, MTYPE, MEMOTIME FROM UMEMO WHERE ID=%1"_s.arg(id))) {
            QCOMPARE(m["MEMOTIME"].toDateTime(), QDateTime(QDate(2026, 3, 20), QTime(9, 30)));
            memos << m["MTYPE"].toString() + '/' + m["METAPEL"].toString();
        }
        memos.sort();
        const QStringList all{"31/Moshe", "31/דנה כהן", "32/Moshe", "32/דנה כהן"};
        QCOMPARE(memos, status == 0 ? all : QStringList());
    }
    qInfo("%d processes in %lld ms; exit 0: %d, 1: %d, 3: %d", n,
          static_cast<long long>(timer.elapsed()), outcomes[0], outcomes[1], outcomes[3]);
    // Nothing beside the archived documents: no copy left half way.
    archivedNames.sort();
    QCOMPARE(FolderEntries(folder), archivedNames);
    QCOMPARE(f.DocsRows().size(), archivedNames.size());
}

QTEST_MAIN(TestFilingLoad)
#include "test_filing_load.moc"
