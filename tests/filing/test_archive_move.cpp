// The move into the archive as real zorvane-filer processes make it: many filers on one name
// at once, filers killed at any moment and run again, names and folders that must be refused,
// the same content filed twice, and a hard link on one file system against a copy across two.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <csignal>
#include <memory>

#include "filing_fixture.h"
#include "test_files.h"
#include "test_server.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray Digest(const QByteArray& content) {
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256);
}

// The DOCS rows of one file below DOCS.
int RowsOf(const QString& relPath) {
    return int(
        Rows(u"MDOCS"_s, "SELECT ID FROM DOCS WHERE FULLNAME='" + FullName(relPath) + "'").size());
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

// Filers killed at random moments, each run again as the suite would: every document ends
// archived once, with one row and its reminders, its source gone, and nothing left behind.
void TestArchiveMove::killedAtAnyMoment() {
    if (ZV_SERVER) {
        QSKIP("the file databases show what a kill leaves; the server rolls back alike");
    }
    FilingFixture f;
    const int n = qEnvironmentVariableIntValue("ZV_KILLS") > 0
                      ? qEnvironmentVariableIntValue("ZV_KILLS")
                      : 100;
    const QByteArray body(50 * 1024 * 1024, 'x');
    const QStringList options{"--batch", "--client", "1001", "--reminder", "20-03-2026 09:30"};
    const auto start = [&](QProcess& p, const QString& source, const QString& name) {
        p.setProcessEnvironment(f.Environment());
        p.start(QStringLiteral(ZV_FILER),
                options + QStringList{FilingFixture::Request(1, source, name)});
    };
    // How long one filing takes here, so that the kills fall across all of it.
    QElapsedTimer timer;
    {
        QProcess p;
        start(p, f.Source(u"calibrate.pdf"_s, body), u"calibrate"_s);
        timer.start();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
    }
    const qint64 span = std::max<qint64>(20, timer.elapsed() * 5 / 4);
    QRandomGenerator random{quint32(QDateTime::currentMSecsSinceEpoch())};
    QStringList sources;
    for (int i = 0; i < n; ++i) {
        const QString source = f.Source(u"kill-%1.pdf"_s.arg(i), QByteArray::number(i) + body);
        sources << source;
        QProcess p;
        start(p, source, u"kill-%1"_s.arg(i));
        QVERIFY(p.waitForStarted());
        QThread::usleep(static_cast<unsigned long>(random.bounded(span) * 1000));
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished();
        if (QFile::exists(source)) {
            QProcess again;
            start(again, source, u"kill-%1"_s.arg(i));
            QVERIFY(again.waitForFinished(60000));
            QVERIFY2(again.exitCode() == 0, again.readAllStandardError().constData());
        }
    }

    const QString folder = f.Docs() + u"/DOC1001"_s;
    QStringList expected{"calibrate.pdf"};
    for (int i = 0; i < n; ++i) {
        const QString name = u"kill-%1.pdf"_s.arg(i);
        expected << name;
        QVERIFY2(!QFile::exists(sources[i]), qPrintable(sources[i]));
        QCOMPARE(Content(folder + '/' + name), QByteArray::number(i) + body);
        const auto rows = Rows(u"MDOCS"_s, "SELECT ID FROM DOCS WHERE FULLNAME='" +
                                               FullName(u"DOC1001/"_s + name) + "'");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(Rows(u"BM"_s, "SELECT * FROM UMEMO WHERE ID=" + rows[0]["ID"].toString()).size(),
                 1);
    }
    expected.sort();
    QCOMPARE(FolderEntries(folder), expected);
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

    if (::geteuid() != 0) {
        QSKIP("a second file system is mounted by root");
    }
    QTemporaryDir other;
    const QByteArray mountPoint = QFile::encodeName(other.path());
    QCOMPARE(::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=8m"), 0);
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    const QString far = other.path() + u"/far.pdf"_s;
    QVERIFY(WriteFile(far, "from afar"));

    r = f.RunBatch({"--client", "1001"}, 1, far, u"far"_s);

    QCOMPARE(r.status, 0);
    QCOMPARE(Content(f.Docs() + u"/DOC1001/far.pdf"_s), QByteArray("from afar"));
    QVERIFY(!QFile::exists(far));
    QCOMPARE(FolderEntries(f.Docs() + u"/DOC1001"_s), (QStringList{"far.pdf", "scan.pdf"}));
}

QTEST_MAIN(TestArchiveMove)
#include "test_archive_move.moc"
