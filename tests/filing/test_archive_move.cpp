// The move into the archive as real zorvane-filer processes make it: many filers on one name
// at once, filers killed at any moment and run again, names and folders that must be refused,
// the same content filed twice, a full disk, and a hard link on one file system against a copy
// across two. Built once more with ZV_EXFAT, the archive on an exFAT disk mounted at DOCS, as
// offices bring it from Windows: no hard links, no O_TMPFILE, no rename that refuses to
// replace, and names that ignore case.
#include <sys/stat.h>
#include <unistd.h>

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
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

// The DOCS rows of one file below DOCS, by ID.
QList<QVariantMap> DocRows(const QString& relPath) {
    return Rows(u"MDOCS"_s, u"SELECT ID FROM DOCS WHERE FULLNAME=?"_s, {FullName(relPath)});
}

// A zero inode and mode when there is no such file.
struct stat Stat(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// The archive's folders (DOCS in whatever case), relative to MainPath.
QStringList ArchiveFolders(const QString& mainPath) {
    QStringList folders;
    const QDir root(mainPath);
    QDirIterator it(mainPath, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = root.relativeFilePath(it.next());
        if (rel.section('/', 0, 0).compare(u"DOCS"_s, Qt::CaseInsensitive) == 0) {
            folders << rel;
        }
    }
    return folders;
}

constexpr char kExfat[] = "an exFAT disk is mounted by root (scripts/install-deps)";

// Where the build asks for it, a fresh exFAT disk of that size mounted at the fixture's DOCS.
std::unique_ptr<ExfatDisk> ArchiveDisk(const FilingFixture& f, qint64 bytes) {
    return ZV_EXFAT ? std::make_unique<ExfatDisk>(f.Docs(), bytes) : nullptr;
}

// One batch filing of a.pdf: options (split at "|"); what the test puts in place first (items
// split at ";", their fields at "|"); the exit status; and the archived path below DOCS or
// the parts of the message (split at "|").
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
    void initTestCase() { ZV_REQUIRE_TEST_SERVER_IF(ZV_SERVER); }

    void manyFilersOneName_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("filed");
        QTest::newRow("one --name") << QStringList{"--name", "same"} << 1;
        QTest::newRow("--number") << QStringList{"--number"} << 32;
    }

    // 32 documents aimed at one name at one moment: none replaces another. The archive and the
    // sources left hold exactly the 32 documents, each archived one with its row; one name takes
    // one of them, numbers take all.
    void manyFilersOneName() {
        QFETCH(QStringList, options);
        QFETCH(int, filed);
        FilingFixture f(ZV_SERVER);
        const auto disk = ArchiveDisk(f, 16 << 20);
        ZV_REQUIRE_MACHINE(!disk || disk->Mounted(), kExfat);
        constexpr int n = 32;
        const QString barrier = f.DataDir() + u"/../go"_s;
        QList<QByteArray> originals;
        QStringList sources;
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < n; ++i) {
            originals << "document " + QByteArray::number(i);
            sources << f.Source(u"in-%1.pdf"_s.arg(i), originals.back());
            processes.push_back(f.StartAtBarrier(barrier, options, sources.back(), u"same"_s));
        }
        QVERIFY(WriteFile(barrier, {}));

        QList<QByteArray> found;
        for (int i = 0; i < n; ++i) {
            QProcess& p = *processes[size_t(i)];
            QVERIFY(p.waitForFinished(120000));
            const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
            if (p.exitCode() == 0) {
                QCOMPARE(Content(out), originals[i]);
            } else {
                QVERIFY2(p.exitCode() == 1,
                         qPrintable(u"exit %1: "_s.arg(p.exitCode()) + p.readAllStandardError()));
                found << Content(sources[i]);
            }
        }
        const QString folder = f.Docs() + u"/DOC1001"_s;
        QCOMPARE(FolderEntries(folder).size(), filed);
        for (const QString& name : FolderEntries(folder)) {
            found << Content(folder + '/' + name);
            QCOMPARE(DocRows(u"DOC1001/"_s + name).size(), 1);
        }
        std::sort(found.begin(), found.end());
        std::sort(originals.begin(), originals.end());
        QCOMPARE(found, originals);
    }

    void killedAtAnyMoment_data() {
        QTest::addColumn<bool>("across");
        QTest::addColumn<bool>("replace");  // a file of the name is there, and replaced
        QTest::newRow("one disk") << false << false;
        // Onto exFAT from the inbox's ext4 is across already.
        if (!ZV_EXFAT) {
            QTest::newRow("across file systems") << true << false;
        }
        QTest::newRow("replacing") << false << true;
    }

    // Filers killed at random moments and at each call that makes a step of a filing durable,
    // each request run again as the suite would: every document ends archived once, with one row
    // and its reminder, its source gone, told as filed by one of the two runs, and nothing left
    // behind. One filing calls, on one disk:
    // fsync, rename and fsync (the filing's journal, its folder), linkat (the source into the
    // archive folder), fsync (that folder), fdatasync x4 and unlink (the DOCS commit: journal,
    // folder, journal, database, journal gone), the same for UMEMO, unlink (the source), and
    // unlink and fsync (the filing's journal gone). Across file systems a first linkat fails
    // (EXDEV), and the copy adds an fsync and a linkat of the unnamed file. The counts are taken
    // from a traced filing, so calls added later are killed at too. On exFAT the document is
    // copied, and named by a reservation that its copy is renamed over. A file replaced is moved
    // aside first, and goes once the rows are in.
    void killedAtAnyMoment() {
        QFETCH(bool, across);
        QFETCH(bool, replace);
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
        const auto disk = ArchiveDisk(f, 256 << 20);
        ZV_REQUIRE_MACHINE(!disk || disk->Mounted(), kExfat);
        const int asked = qEnvironmentVariableIntValue("ZV_KILLS");
        const int randomKills = asked > 0 ? asked : 100;
        bool given = false;
        const quint32 replayed = qEnvironmentVariable("ZV_KILL_DRAW").toUInt(&given);
        const quint32 draw = given ? replayed : QRandomGenerator::system()->generate();
        QRandomGenerator random{draw};
        qInfo("kill draw %u (ZV_KILL_DRAW replays it)", draw);

        // A copy across file systems that takes its time; each document of its own size, so that
        // no filing reads all the others looking for the same content.
        const auto content = [](int i) {
            return QByteArray::number(i) + QByteArray((1 << 20) + i, 'x');
        };
        const auto name = [](int i) { return u"doc-%1"_s.arg(i); };
        const QString folder = f.Docs() + u"/DOC1001"_s;
        QStringList sources;
        QStringList filed;
        // Puts the source of document i in place.
        const auto put = [&](int i) {
            const QString fileName = name(i) + u".pdf"_s;
            sources << (across ? other->Path() + '/' + fileName : f.Source(fileName, content(i)));
            filed << fileName;
            return (!across || WriteFile(sources.back(), content(i))) &&
                   (!replace || WriteFile(folder + '/' + fileName, "replaced"));
        };
        QStringList options{"--batch", "--client", "1001", "--reminder", "20-03-2026 09:30"};
        if (replace) {
            options += {"--on-clash", "overwrite"};
        }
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
                    Rows(u"BM"_s, u"SELECT MTYPE FROM UMEMO WHERE ID=?"_s, {rows[0]["ID"]});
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
            const bool whole = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit &&
                               p.exitCode() == 0;
            return whole ? QString()
                         : QString::fromUtf8(p.readAllStandardError()) + u" not filed"_s;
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
        failure = fileWhole(
            {strace, "-f", "-qq", "-o", trace, "-e",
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
                kills.append({{strace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + it.key(),
                               "-e", u"inject=%1:signal=KILL:when=%2"_s.arg(it.key()).arg(n)},
                              0,
                              u"at %1 %2 of %3"_s.arg(it.key()).arg(n).arg(it.value())});
            }
        }
        for (int k = 0; k < randomKills; ++k) {
            const qint64 delay = random.bounded(span);
            kills.append({{}, delay, u"after %1 us (draw %2)"_s.arg(delay).arg(draw)});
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
            // A rerun whose source is gone tells the filing, unless the killed run told it.
            const bool told = !p.readAllStandardOutput().isEmpty();
            const bool sourceThere = QFile::exists(sources[i]);
            QProcess again;
            start(again, {}, i);
            QVERIFY(again.waitForFinished(60000));
            QStringList wrong = faults(i);
            if (again.exitStatus() != QProcess::NormalExit ||
                !(again.exitCode() == 0 || (again.exitCode() == 1 && !sourceThere && told))) {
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

    void refusedOrSettled_data() {
        QTest::addColumn<Case>("c");
        const auto row = [](const char* name, const Case& c) { QTest::newRow(name) << c; };
        const QString pdf = u"DOC1001/a.pdf"_s;
        const QString hebrew = u"a"_s + QString(125, u'ש');
        const QString reserved = u"שם שמור של Windows|"_s;
        const QString folder = u"אינו יכול לשמש שם של ספרייה|"_s;
        const QString caseNumber = folder + u"מספר התיק|"_s;
        // Case numbers and codes are text that people type into the suite.
        row("case number leads out of the archive",
            {"--case|../../..", "case|N|../../..|x", 1, "יוצאת מספריית המסמכים"});
        // Windows's code page has the marks of direction but not the override.
        row("control character and direction mark removed",
            {ZV_WINDOWS ? "--name|in\u200Ffdp.exe\nvoice" : "--name|in\u202Efdp.exe\nvoice", "", 0,
             "DOC1001/infdp.exevoice.pdf"});
        row("name of 256 bytes", {"--name|" + QString(126, u'ש'), "", 1, "שם הקובץ ארוך מדי"});
        row("same content filed under another name",
            {"", "row|DOC1001/twin.pdf", 1,
             "מסמך זהה כבר מתויק בספריה זו, המסמך לא תויק :\n%D/DOC1001/twin.pdf"});
        row("same content filed, filed anyway",
            {"--on-duplicate|file", "row|DOC1001/twin.pdf", 0, pdf});
        row("already filed under its name",
            {"", "row|DOC1001/a.pdf", 1, "המסמך כבר תויק בשם :\n%D/" + pdf});
        // A filer killed while it copied across file systems left its temporary file.
        row("a killed filer's temporary file removed",
            {"", "file|DOC1001/.zorvane-filer-999999999-1-0.part", 0, pdf});
        // An earlier filing stopped between the copy and the row.
        row("its own copy without a row is finished", {"", "copy|DOC1001/a.pdf", 0, pdf});
        // Folders copied from Windows keep the case they had there; the filing takes them as
        // they are.
        row("client folder in another case", {"", "folder|doc1001", 0, "doc1001/a.pdf"});
        row("case folders in another case",
            {"--case|77", "case|N|77|x;folder|doc1001/n", 0, "doc1001/n/77/a.pdf"});
        row("filed in the client folder in another case",
            {"", "row|doc1001/a.pdf", 1, "המסמך כבר תויק בשם :\n%D/doc1001/a.pdf"});
        row("name taken in the client folder in another case",
            {"", "file|doc1001/a.pdf", 1, "קיים קובץ בשם זה, המסמך לא תויק :\n%D/doc1001/a.pdf"});
        row("numbered in the client folder in another case",
            {"--number", "file|doc1001/S1.pdf", 0, "doc1001/S2.pdf"});
        row("name taken in another case",
            {"", "file|DOC1001/A.PDF", 1, "המסמך לא תויק :\n%D/DOC1001/A.PDF"});
        row("name in another case replaced",
            {"--on-clash|overwrite", "file|DOC1001/A.PDF", 0, "DOC1001/A.PDF"});
        row("name replaced", {"--on-clash|overwrite", "file|DOC1001/a.pdf", 0, pdf});
        // The source held open by another program, as an editor holds it: Windows would keep it
        // from being deleted, so the filer there leaves it and says why.
        if (ZV_WINDOWS) {
            row("source open in another program", {"", "open", 1, "קובץ המקור פתוח בתוכנה אחרת"});
        } else {
            row("source open in another program", {"", "open", 0, pdf});
        }
        if (!ZV_EXFAT) {
            row("archive folder in another case", {"", "docs", 0, "../docs/DOC1001/a.pdf"});
        }
        // Names and folders are settled before any database is asked: the file databases suffice.
        if (ZV_SERVER) {
            return;
        }
        row("plain", {"", "", 0, pdf});
        // A general case of a kind below 26 has no folder of its own: its documents lie in DOCS.
        row("general case in DOCS itself", {"--case|10", "", 0, "a.pdf"});
        row("name of 255 bytes",
            {"--name|" + QString(251, 'n'), "", 0, "DOC1001/" + QString(251, 'n') + ".pdf"});
        row("Hebrew name of 255 bytes", {"--name|" + hebrew, "", 0, "DOC1001/" + hebrew + ".pdf"});
        // Windows drops a name's trailing blanks and dots, and keeps device names for itself.
        row("trailing blank dropped", {"--name|abd ", "", 0, "DOC1001/abd.pdf"});
        row("trailing dots and blanks dropped", {"--name|abd. .", "", 0, "DOC1001/abd.pdf"});
        row("nothing but blanks and dots", {"--name| . .", "", 1, "חובה לקבוע שם למסמך שישמר"});
        row("device name", {"--name|nul", "", 1, reserved + "nul"});
        row("device name in mixed case", {"--name|Com1", "", 1, reserved + "Com1"});
        row("device name with an extension", {"--name|lpt9.txt", "", 1, reserved + "lpt9"});
        row("device name with a trailing blank and dot", {"--name|aux .", "", 1, reserved + "aux"});
        row("device name, a blank before the extension",
            {"--name|prn .txt", "", 1, reserved + "prn"});
        row("device name inside a word", {"--name|CONTRACT", "", 0, "DOC1001/CONTRACT.pdf"});
        row("device number past 9", {"--name|com10", "", 0, "DOC1001/com10.pdf"});
        row("device name with a digit", {"--name|nul1", "", 0, "DOC1001/nul1.pdf"});
        // A folder named by the client or the case must open on Windows; "/" and "\" part
        // folders, as they do there.
        row("case number with a colon", {"--case|9:1", "case|N|9:1|x", 1, caseNumber + "9:1"});
        row("case number ending in a dot", {"--case|9.", "case|N|9.|x", 1, caseNumber + "9."});
        row("case number ending in a blank", {"--case|9 ", "case|N|9 |x", 1, caseNumber + "9 "});
        row("case number a device name", {"--case|con", "case|N|con|x", 1, caseNumber + "con"});
        row("case code with a quote",
            {"--case|7", "case|H|7|עו\"ד-90", 1, folder + "קוד התיק|עו\"ד-90"});
        row("client number with a quote",
            {"--client|1\"2", "client|1\"2", 1, folder + "מספר הלקוח|1\"2"});
        row("case number with a slash", {"--case|9/1", "case|N|9/1|x", 0, "DOC1001/N/9/1/a.pdf"});
        row("case number with a backslash",
            {"--case|9\\1", "case|N|9\\1|x", 0, "DOC1001/N/9/1/a.pdf"});
    }

    void refusedOrSettled() {
        QFETCH(Case, c);
        FilingFixture f(ZV_SERVER);
        const auto disk = ArchiveDisk(f, 16 << 20);
        ZV_REQUIRE_MACHINE(!disk || disk->Mounted(), kExfat);
        const QString source = f.Source(u"a.pdf"_s, "content");
        std::optional<QFile> held;
        for (const QString& item : c.setup.split(';', Qt::SkipEmptyParts)) {
            const QStringList v = item.split('|');
            if (v[0] == u"open"_s) {
                held.emplace(source);
                QVERIFY(held->open(QIODevice::ReadOnly));
            } else if (v[0] == u"case"_s) {
                Execute(u"ZORVA"_s,
                        u"INSERT INTO LOOKFOR (LakNum, OptKey, Sug, Tik, Code) VALUES "
                        "('1001', 1, ?, ?, ?)"_s,
                        {v[1], v[2], v[3]});
            } else if (v[0] == u"client"_s) {
                Execute(u"OFFICE"_s, u"INSERT INTO CLIENT (NUM) VALUES (?)"_s, {v[1]});
            } else if (v[0] == u"folder"_s) {
                QVERIFY(QDir().mkpath(f.Docs() + '/' + v[1]));
            } else if (v[0] == u"docs"_s) {
                QVERIFY(QDir(f.DataDir()).rename(u"DOCS"_s, u"docs"_s));
            } else {
                // Another document, a copy of the source, or a copy filed with its row.
                f.ArchiveFile(v[1], v[0] == u"file"_s ? "other" : "content");
                if (v[0] == u"row"_s) {
                    Execute(u"MDOCS"_s, u"INSERT INTO DOCS (FULLNAME) VALUES (?)"_s,
                            {FullName(v[1])});
                }
            }
        }
        const QStringList before = f.State();
        const QStringList folders = ArchiveFolders(f.DataDir());

        ProcessResult r =
            f.RunBatch(QStringList{"--client", "1001"} +
                           (c.options.isEmpty() ? QStringList() : c.options.split('|')),
                       1, source, u"a"_s);
        r.out = Printed(r.out);
        r.err = Printed(r.err);

        QVERIFY2(r.status == c.status, qPrintable(r.err));
        // Where names ignore case, a path in any case names the file.
        const Qt::CaseSensitivity cs =
            ZV_EXFAT || ZV_WINDOWS ? Qt::CaseInsensitive : Qt::CaseSensitive;
        QStringList made = ArchiveFolders(f.DataDir());
        made.removeIf([&](const QString& folder) { return folders.contains(folder); });
        if (c.status == 1) {
            for (const QString& part : c.result.replace(u"%D"_s, f.Docs()).split('|')) {
                QVERIFY2(r.err.contains(part, cs), qPrintable(r.err));
            }
            QCOMPARE(f.State(), before);
            QCOMPARE(Content(source), QByteArray("content"));
            // The client's folder comes with choosing the client, as in the dialog.
            made.removeAll(u"DOCS/DOC1001"_s);
            QCOMPARE(made, QStringList());
            return;
        }
        const QString archived = QDir::cleanPath(f.Docs() + '/' + c.result);
        QVERIFY2(r.out.compare(archived + '\n', cs) == 0, qPrintable(r.out));
        // Read under the name told: for a moment the FUSE driver still gives a replaced file's
        // size under another spelling.
        QCOMPARE(Content(r.out.chopped(1)), QByteArray("content"));
        const QString rel = QDir(f.DataDir()).relativeFilePath(archived);
        // Compared here, since a file database compares FULLNAME without case.
        const QString fullName = '\\' + QString(rel).replace('/', '\\');
        const QList<QVariantMap> rows = Rows(u"MDOCS"_s, u"SELECT FULLNAME FROM DOCS"_s);
        QCOMPARE(std::count_if(rows.begin(), rows.end(),
                               [&](const QVariantMap& row) {
                                   return row["FULLNAME"].toString().compare(fullName, cs) == 0;
                               }),
                 1);
        QVERIFY(!QFile::exists(source));
        // No folder but the document's, nothing of the filer's beside it, no other spelling.
        made.removeIf([&](const QString& folder) { return rel.startsWith(folder + '/', cs); });
        QCOMPARE(made, QStringList());
        const QString name = QFileInfo(archived).fileName();
        for (const QString& entry : FolderEntries(QFileInfo(archived).path())) {
            QVERIFY2(
                !entry.startsWith(u".zorvane-filer-"_s) &&
                    (entry.compare(name, cs) == 0 || entry.compare(name, Qt::CaseInsensitive) != 0),
                qPrintable(entry));
        }
    }

    // A document larger than the archive disk's free space (a small exFAT disk, or else a tmpfs of
    // 1 MiB at DOCS) is refused with that cause, and leaves nothing behind: no partial copy, no
    // reservation, no row.
    void fullDisk() {
        FilingFixture f(ZV_SERVER);
        const auto disk = ArchiveDisk(f, 4 << 20);
        ZV_REQUIRE_MACHINE(!disk || disk->Mounted(), kExfat);
        std::optional<OtherFileSystem> tmpfs;
        if (!disk) {
            tmpfs.emplace("size=1m", f.Docs());
            ZV_REQUIRE_MACHINE(tmpfs->Mounted(), "a tmpfs is mounted by root");
            qInfo("tmpfs mounted: %s", qPrintable(MountAt(f.Docs())));
        }
        const qint64 size = QStorageInfo(f.Docs()).bytesAvailable() + (1 << 20);
        const QString source = f.Source(u"big.pdf"_s, QByteArray(size, 'x'));
        const QStringList before = f.State();

        const ProcessResult r = f.RunBatch({"--client", "1001"}, 1, source, u"big"_s);

        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(u"אין די מקום פנוי בדיסק"_s), qPrintable(r.err));
        QCOMPARE(f.State(), before);
        QCOMPARE(Content(source).size(), size);
    }

    // On one file system the archived file is the source's own inode, with the folder's
    // permissions and the moment of filing as its creation.
    void linkOnOneDisk() {
        if (ZV_EXFAT) {
            QSKIP("exFAT has no hard links: every filing onto it is a copy");
        }
        FilingFixture f(ZV_SERVER);
        const QString source = f.Source(u"scan.pdf"_s, "scanned");
        QVERIFY(::chmod(QFile::encodeName(source).constData(), 0600) == 0);
        const ino_t inode = Stat(source).st_ino;
        const mode_t mask = ::umask(0);
        ::umask(mask);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

        const ProcessResult r = f.RunBatch({"--client", "1001"}, 1, source, u"scan"_s);

        QCOMPARE(r.status, 0);
        const QString archived = f.Docs() + u"/DOC1001/scan.pdf"_s;
        QCOMPARE(Stat(archived).st_ino, inode);
        QCOMPARE(Stat(archived).st_mode & 07777, 0666 & ~mask);
        const QDateTime created = f.DocsRows().front()["DATECREATED"].toDateTime();
        QVERIFY2(
            created >= before.addSecs(-2) && created <= QDateTime::currentDateTime().addSecs(2),
            qPrintable(created.toString()));
    }
};

QTEST_MAIN(TestArchiveMove)
#include "test_archive_move.moc"
