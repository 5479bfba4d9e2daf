// The move into the archive as real zorvane-filer processes make it: many filers on one name
// at once, filers killed at any moment and run again, names and folders that must be refused,
// the same content filed twice, and a hard link on one file system against a copy across two.
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <memory>
#include <optional>

#include "filing_fixture.h"
#include "other_file_system.h"
#include "test_files.h"
#include "test_server.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray Digest(const QByteArray& content) {
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256);
}

// The DOCS rows of one file below DOCS, by ID.
QList<QVariantMap> DocRows(const QString& relPath) {
    return Rows(u"MDOCS"_s, "SELECT ID FROM DOCS WHERE FULLNAME='" + FullName(relPath) + "'");
}

int RowsOf(const QString& relPath) {
    return int(DocRows(relPath).size());
}

ino_t Inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

mode_t Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// One batch filing of a.pdf: options (split at "|"), what the test puts in place first, the
// exit status, and the archived path below DOCS or a line of the message.
struct Case {
    QString options;
    QString setup;
    int status;
    QString result;
};

}  // namespace

Q_DECLARE_METATYPE(Case)

class TestArchiveMove : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void manyFilersOneName_data();
    void manyFilersOneName();
    void killedAtAnyMoment_data();
    void killedAtAnyMoment();
    void refusedOrSettled_data();
    void refusedOrSettled();
    void linkOnOneDiskCopyAcrossTwo();
};

void TestArchiveMove::initTestCase() {
    ZV_REQUIRE_TEST_SERVER_IF(ZV_SERVER);
}

void TestArchiveMove::manyFilersOneName_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("one --name") << QStringList{"--name", "same"};
    QTest::newRow("--number") << QStringList{"--number"};
}

// 32 documents aimed at one name at one moment: none replaces another. The archive and the
// sources left hold exactly the 32 documents, each archived one with its row.
void TestArchiveMove::manyFilersOneName() {
    QFETCH(QStringList, options);
    FilingFixture f(ZV_SERVER);
    constexpr int n = 32;
    const QString barrier = f.DataDir() + u"/../go"_s;
    QList<QByteArray> originals;
    QStringList sources;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < n; ++i) {
        originals << Digest("document " + QByteArray::number(i));
        sources << f.Source(u"in-%1.pdf"_s.arg(i), "document " + QByteArray::number(i));
        processes.push_back(f.StartAtBarrier(barrier, options, sources.back(), u"same"_s));
    }
    QVERIFY(WriteFile(barrier, {}));

    QList<QByteArray> found;
    for (int i = 0; i < n; ++i) {
        QProcess& p = *processes[size_t(i)];
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        if (p.exitCode() == 0) {
            QCOMPARE(Digest(Content(out)), originals[i]);
        } else {
            QCOMPARE(p.exitCode(), 1);
            found << Digest(Content(sources[i]));
        }
    }
    const QString folder = f.Docs() + u"/DOC1001"_s;
    for (const QString& name : FolderEntries(folder)) {
        found << Digest(Content(folder + '/' + name));
        QCOMPARE(RowsOf(u"DOC1001/"_s + name), 1);
    }
    std::sort(found.begin(), found.end());
    std::sort(originals.begin(), originals.end());
    QCOMPARE(found, originals);
}

void TestArchiveMove::killedAtAnyMoment_data() {
    QTest::addColumn<bool>("across");
    QTest::newRow("one disk") << false;
    QTest::newRow("across file systems") << true;
}

// Filers killed at random moments and at each call that makes a step of a filing durable,
// each request run again as the suite would: every document ends archived once, with one row
// and its reminder, its source gone, and nothing left behind. One filing calls, on one disk:
// fsync, rename and fsync (the filing's journal, its folder), linkat (the source into the
// archive folder), fsync (that folder), fdatasync x4 and unlink (the DOCS commit: journal,
// folder, journal, database, journal gone), the same for UMEMO, unlink (the source), and
// unlink and fsync (the filing's journal gone). Across file systems a first linkat fails
// (EXDEV), and the copy adds an fsync and a linkat of the unnamed file. The counts are taken
// from a traced filing, so calls added later are killed at too.
void TestArchiveMove::killedAtAnyMoment() {
    QFETCH(bool, across);
    if (ZV_SERVER) {
        QSKIP("the file databases show what a kill leaves; the server rolls back alike");
    }
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    ZV_REQUIRE_MACHINE(!strace.isEmpty(), "strace is not installed (scripts/install-deps)");
    std::optional<OtherFileSystem> other;
    if (across) {
        other.emplace();
        ZV_REQUIRE_MACHINE(other->Mounted(), "a second file system is mounted by root");
    }
    FilingFixture f;
    const int randomKills = qEnvironmentVariableIntValue("ZV_KILLS") > 0
                                ? qEnvironmentVariableIntValue("ZV_KILLS")
                                : 100;
    bool seeded = false;
    quint32 seed = qEnvironmentVariable("ZV_KILL_SEED").toUInt(&seeded);
    if (!seeded) {
        seed = QRandomGenerator::system()->generate();
    }
    QRandomGenerator random{seed};
    qInfo("kill seed %u (ZV_KILL_SEED replays it)", seed);

    // A copy across file systems that takes its time; each document of its own size, so that
    // no filing reads all the others looking for the same content.
    const auto content = [](int i) {
        return QByteArray::number(i) + QByteArray((1 << 20) + i, 'x');
    };
    const auto name = [](int i) { return u"doc-%1"_s.arg(i); };
    QStringList sources;
    QStringList filed;
    // Puts the source of document i in place.
    const auto put = [&](int i) {
        const QString fileName = name(i) + u".pdf"_s;
        sources << (across ? other->Path() + '/' + fileName : f.Source(fileName, content(i)));
        filed << fileName;
        return !across || WriteFile(sources.back(), content(i));
    };
    const QStringList options{"--batch", "--client", "1001", "--reminder", "20-03-2026 09:30"};
    // Files document i, under the wrapper's program when there is one.
    const auto start = [&](QProcess& p, const QStringList& wrapper, int i) {
        const QStringList command = wrapper + QStringList{ZV_FILER} + options +
                                    QStringList{FilingFixture::Request(1, sources[i], name(i))};
        QProcessEnvironment environment = f.Environment();
        if (!wrapper.isEmpty()) {
            // The leak check of a sanitized build cannot run under ptrace.
            environment.insert(u"ASAN_OPTIONS"_s,
                               environment.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        }
        p.setProcessEnvironment(environment);
        p.start(command.front(), command.mid(1));
    };
    const QString folder = f.Docs() + u"/DOC1001"_s;
    // What is wrong with document i and around it; empty when all is as it should be.
    const auto faults = [&](int i) {
        QStringList wrong;
        if (Content(folder + '/' + name(i) + u".pdf"_s) != content(i)) {
            wrong << u"not archived with its content"_s;
        }
        const QList<QVariantMap> rows = DocRows(u"DOC1001/"_s + name(i) + u".pdf"_s);
        if (rows.size() != 1) {
            wrong << u"%1 DOCS rows"_s.arg(rows.size());
        } else {
            const auto memos =
                Rows(u"BM"_s, "SELECT MTYPE FROM UMEMO WHERE ID=" + rows[0]["ID"].toString());
            if (memos.size() != 1 || memos[0]["MTYPE"].toInt() != 32) {
                wrong << u"%1 reminder rows"_s.arg(memos.size());
            }
        }
        if (QFile::exists(sources[i])) {
            wrong << u"source left"_s;
        }
        for (const QString& entry : FolderEntries(folder)) {
            if (!filed.contains(entry)) {
                wrong << entry + u" in the folder"_s;
            }
        }
        // Journals and their half-written copies; the lock files stay.
        QStringList journals = FolderEntries(f.DataDir() + u"/Dat1/Filing"_s);
        journals.removeIf([](const QString& entry) { return entry.startsWith(u"lock-"_s); });
        if (!journals.isEmpty()) {
            wrong << u"journals left: "_s + journals.join(' ');
        }
        return wrong;
    };
    // Files document i whole; why not, when it does not.
    const auto fileWhole = [&](const QStringList& wrapper, int i) {
        QProcess p;
        start(p, wrapper, i);
        const bool whole =
            p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return whole ? QString() : QString::fromUtf8(p.readAllStandardError()) + u" not filed"_s;
    };

    // How long one filing takes here, so that the random kills fall across all of it.
    QElapsedTimer timer;
    QVERIFY(put(0));
    timer.start();
    QString failure = fileWhole({}, 0);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const qint64 span = std::max<qint64>(20000, timer.nsecsElapsed() / 1000 * 5 / 4);
    // Which calls one filing makes, and how many of each.
    const QString trace = f.DataDir() + u"/../trace"_s;
    QVERIFY(put(1));
    failure =
        fileWhole({strace, "-f", "-qq", "-o", trace, "-e",
                   "trace=link,linkat,rename,renameat,renameat2,unlink,unlinkat,fsync,fdatasync"},
                  1);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QMap<QString, int> calls;
    static const QRegularExpression call(u"^\\d+\\s+(\\w+)\\("_s,
                                         QRegularExpression::MultilineOption);
    for (auto it = call.globalMatch(ReadFile(trace)); it.hasNext();) {
        ++calls[it.next().captured(1)];
    }
    QVERIFY2(calls.value(u"unlink"_s) + calls.value(u"unlinkat"_s) > 0, qPrintable(trace));

    struct Kill {
        QStringList wrapper;  // strace killing at a call, or none: killed after delay
        qint64 delay;         // microseconds
        QString how;
    };
    QList<Kill> kills;
    for (auto it = calls.cbegin(); it != calls.cend(); ++it) {
        for (int n = 1; n <= it.value(); ++n) {
            kills.append({{strace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + it.key(), "-e",
                           u"inject=%1:signal=KILL:when=%2"_s.arg(it.key()).arg(n)},
                          0,
                          u"at %1 %2 of %3"_s.arg(it.key()).arg(n).arg(it.value())});
        }
    }
    for (int k = 0; k < randomKills; ++k) {
        const qint64 delay = random.bounded(span);
        kills.append({{}, delay, u"after %1 us (seed %2)"_s.arg(delay).arg(seed)});
    }
    qInfo("%lld kills, %lld at calls: %s", qlonglong(kills.size()),
          qlonglong(kills.size() - randomKills), qPrintable(calls.keys().join(' ')));

    for (int k = 0; k < kills.size(); ++k) {
        const int i = k + 2;
        QVERIFY(put(i));
        QProcess p;
        start(p, kills[k].wrapper, i);
        QVERIFY(p.waitForStarted());
        if (kills[k].wrapper.isEmpty()) {
            QThread::usleep(static_cast<unsigned long>(kills[k].delay));
            p.kill();
        }
        QVERIFY(p.waitForFinished(60000));
        // A rerun whose source is gone has nothing to file, unless it finishes its own filing.
        const bool sourceThere = QFile::exists(sources[i]);
        QProcess again;
        start(again, {}, i);
        QVERIFY(again.waitForFinished(60000));
        QStringList wrong = faults(i);
        if (again.exitStatus() != QProcess::NormalExit ||
            !(again.exitCode() == 0 || (again.exitCode() == 1 && !sourceThere))) {
            wrong << u"rerun exit %1: "_s.arg(again.exitCode()) +
                         QString::fromUtf8(again.readAllStandardError());
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(name(i) + u" killed "_s + kills[k].how + u": "_s +
                                             wrong.join(u"; "_s)));
    }
    // Nothing a later filing finished or undid touched an earlier document.
    for (int i = 0; i < kills.size() + 2; ++i) {
        const QStringList wrong = faults(i);
        QVERIFY2(wrong.isEmpty(), qPrintable(name(i) + u": "_s + wrong.join(u"; "_s)));
    }
}

void TestArchiveMove::refusedOrSettled_data() {
    QTest::addColumn<Case>("c");
    const QString pdf = u"DOC1001/a.pdf"_s;
    // Case numbers and codes are text that people type into the suite.
    QTest::newRow("case number leads out of the archive")
        << Case{"--case|../../..", "case ../../..", 1, "יוצאת מספריית המסמכים"};
    QTest::newRow("control character and direction mark removed")
        << Case{"--name|in\u202Efdp.exe\nvoice", "", 0, "DOC1001/infdp.exevoice.pdf"};
    QTest::newRow("name of 252 bytes")
        << Case{"--name|" + QString(248, 'n'), "", 0, "DOC1001/" + QString(248, 'n') + ".pdf"};
    QTest::newRow("name of 256 bytes")
        << Case{"--name|" + QString(126, u'ש'), "", 1, "שם הקובץ ארוך מדי"};
    QTest::newRow("same content filed under another name") << Case{
        "", "twin", 1, "מסמך זהה כבר מתויק בספריה זו, המסמך לא תויק :\n%D/DOC1001/twin.pdf"};
    QTest::newRow("same content filed, filed anyway")
        << Case{"--on-duplicate|file", "twin", 0, pdf};
    QTest::newRow("already filed under its name")
        << Case{"", "filed", 1, "המסמך כבר תויק בשם :\n%D/" + pdf};
    // A filer killed while it copied across file systems left its temporary file.
    QTest::newRow("a killed filer's temporary file removed") << Case{"", "debris", 0, pdf};
    // An earlier filing stopped between the copy and the row.
    QTest::newRow("its own copy without a row is finished") << Case{"", "unrecorded", 0, pdf};
}

void TestArchiveMove::refusedOrSettled() {
    QFETCH(Case, c);
    FilingFixture f(ZV_SERVER);
    const QString source = f.Source(u"a.pdf"_s, "content");
    if (c.setup == "case ../../..") {
        Execute(u"ZORVA"_s,
                u"INSERT INTO LOOKFOR (LakNum, OptKey, Sug, Tik, Code) VALUES "
                "('1001', 1, 'N', '../../..', 'x')"_s);
    } else if (c.setup == "twin" || c.setup == "filed") {
        const QString rel = c.setup == "twin" ? u"DOC1001/twin.pdf"_s : u"DOC1001/a.pdf"_s;
        f.ArchiveFile(rel, "content");
        Execute(u"MDOCS"_s, "INSERT INTO DOCS (FULLNAME) VALUES ('" + FullName(rel) + "')");
    } else if (c.setup == "debris") {
        f.ArchiveFile(u"DOC1001/.zorvane-filer-999999999-1-0.part"_s, "half");
    } else if (c.setup == "unrecorded") {
        f.ArchiveFile(u"DOC1001/a.pdf"_s, "content");
    }
    const QStringList before = f.State();

    const ProcessResult r =
        f.RunBatch(QStringList{"--client", "1001"} +
                       (c.options.isEmpty() ? QStringList() : c.options.split('|')),
                   1, source, u"a"_s);

    QCOMPARE(r.status, c.status);
    if (c.status == 1) {
        QVERIFY2(r.err.contains(c.result.replace(u"%D"_s, f.Docs())), qPrintable(r.err));
        QCOMPARE(f.State(), before);
        QCOMPARE(Content(source), QByteArray("content"));
        return;
    }
    QCOMPARE(r.out, f.Docs() + '/' + c.result + '\n');
    QCOMPARE(Content(f.Docs() + '/' + c.result), QByteArray("content"));
    QCOMPARE(RowsOf(c.result), 1);
    QVERIFY(!QFile::exists(source));
    const QString entries = FolderEntries(f.Docs() + u"/DOC1001"_s).join(' ');
    QVERIFY2(!entries.contains(u".zorvane-filer-"_s), qPrintable(entries));
}

// On one file system the archived file is the source's own inode, with the folder's
// permissions and the moment of filing as its creation; across two it is a copy, and no
// temporary file stays.
void TestArchiveMove::linkOnOneDiskCopyAcrossTwo() {
    FilingFixture f(ZV_SERVER);
    const QString source = f.Source(u"scan.pdf"_s, "scanned");
    QVERIFY(::chmod(QFile::encodeName(source).constData(), 0600) == 0);
    const ino_t inode = Inode(source);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    ProcessResult r = f.RunBatch({"--client", "1001"}, 1, source, u"scan"_s);

    QCOMPARE(r.status, 0);
    const QString archived = f.Docs() + u"/DOC1001/scan.pdf"_s;
    QCOMPARE(Inode(archived), inode);
    QCOMPARE(Mode(archived), mode_t(0666 & ~mask));
    const QDateTime created = f.DocsRows().front()["DATECREATED"].toDateTime();
    QVERIFY2(created >= before.addSecs(-2) && created <= QDateTime::currentDateTime().addSecs(2),
             qPrintable(created.toString()));

    const OtherFileSystem other;
    ZV_REQUIRE_MACHINE(other.Mounted(), "a second file system is mounted by root");
    const QString far = other.Path() + u"/far.pdf"_s;
    QVERIFY(WriteFile(far, "from afar"));

    r = f.RunBatch({"--client", "1001"}, 1, far, u"far"_s);

    QCOMPARE(r.status, 0);
    QCOMPARE(Content(f.Docs() + u"/DOC1001/far.pdf"_s), QByteArray("from afar"));
    QVERIFY(!QFile::exists(far));
    QCOMPARE(FolderEntries(f.Docs() + u"/DOC1001"_s), (QStringList{"far.pdf", "scan.pdf"}));
}

QTEST_MAIN(TestArchiveMove)
#include "test_archive_move.moc"
