// Sources that are not a plain document of the inbox, given to real filers: the installation's
// own files, things that are no regular file, links that reach other files, and a document the
// archive holds already.
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>

#include "filing_fixture.h"
#include "other_file_system.h"
#include "run_tool.h"
#include "test_files.h"
#include "util/path_case.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The entry itself, not what a link points at; a zero mode when there is none.
struct stat Entry(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

}  // namespace

class TestOddSources : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void refusedSource_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("told");
        const QString own = u"קובץ של התקנת זורבן"_s;
        QTest::newRow("documents database") << u"MDOCS.MDB"_s << own;
        QTest::newRow("clients database") << u"OFFICE.MDB"_s << own;
        QTest::newRow("program marker") << u"Zorvane.Exe"_s << own;
        QTest::newRow("settings folder") << u"Def/Reports.INI"_s << own;
        QTest::newRow("work folder") << u"Dat1/notes.pdf"_s << own;
        // Copied from a Windows server, the folders keep whatever case they had there.
        QTest::newRow("folder spelled in capitals") << u"GDETDEF/LB81.pdf"_s << own;
        QTest::newRow("recorded document of the archive")
            << u"DOCS/DOC1001/a.pdf"_s << u"כבר רשום במערכת"_s;
    }

    // Filed, the installation would lose a database or its marker, and a document of the
    // archive given again for another client would leave its row without its file: it is
    // refused, and the filer works on.
    void refusedSource() {
        QFETCH(QString, file);
        QFETCH(QString, told);
        FilingFixture f;
        const QString source = PathIgnoringCase(f.DataDir() + '/' + file);
        if (file.startsWith(u"DOCS/"_s)) {
            QCOMPARE(f.RunBatch({"--client", "1001"}, 1, f.Source(u"a.pdf"_s), u"a"_s).status, 0);
        } else if (!QFile::exists(source)) {
            QVERIFY(WriteFile(source, "the installation's own"));
        }
        const QList<QVariantMap> rows = f.DocsRows();
        const QByteArray content = Content(source);

        const ProcessResult r = f.RunBatch({"--client", "1002"}, 1, source, u"a"_s);

        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(told), qPrintable(r.err));
        QCOMPARE(Content(source), content);
        QCOMPARE(FolderEntries(f.Docs() + u"/DOC1002"_s), QStringList());
        QCOMPARE(f.DocsRows(), rows);
        QCOMPARE(f.RunBatch({"--client", "1002"}, 1, f.Source(u"after.pdf"_s), u"after"_s).status,
                 0);
    }

    void notRegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("otherFileSystem");
        QTest::newRow("FIFO") << u"fifo"_s << false;
        // Across file systems a FIFO would be opened for a copy, and wait for a writer.
        QTest::newRow("FIFO on another file system") << u"fifo"_s << true;
        QTest::newRow("symbolic link to a FIFO") << u"link"_s << false;
        QTest::newRow("folder") << u"folder"_s << false;
    }

    // Refused without being opened: the filer ends at once and leaves the source as it was.
    void notRegularFile() {
        QFETCH(QString, kind);
        QFETCH(bool, otherFileSystem);
        FilingFixture f;
        QString folder = QFileInfo(f.DataDir()).path() + u"/inbox"_s;
        std::optional<OtherFileSystem> other;
        if (otherFileSystem) {
            other.emplace("size=1m");
            ZV_REQUIRE_MACHINE(other->Mounted(), "a second file system is mounted by root");
            folder = other->Path();
        }
        QVERIFY(QDir().mkpath(folder));
        const QString source = folder + u"/scan.pdf"_s;
        const QByteArray path = QFile::encodeName(source);
        if (kind == u"folder"_s) {
            QVERIFY(QDir().mkpath(source));
        } else if (kind == u"link"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(folder + u"/pipe"_s).constData(), 0600), 0);
            QCOMPARE(::symlink("pipe", path.constData()), 0);
        } else {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        }
        const mode_t type = Entry(source).st_mode & S_IFMT;

        // A filer waiting on the FIFO for a writer would never end by itself.
        const Ran r = Run(u"timeout"_s,
                          {"-s", "KILL", "15", ZV_FILER, "--batch", "--client", "1001",
                           FilingFixture::Request(1, source, u"scan"_s)},
                          f.Environment());

        QVERIFY2(r.code == 1, qPrintable(u"%1: %2"_s.arg(r.code).arg(r.err)));
        // A folder names no file at all, and the request itself is refused.
        QVERIFY2(r.err.contains(kind == u"folder"_s ? u"קריאה לא תקינה של שרות זה"_s
                                                    : u"אינו קובץ רגיל"_s),
                 qPrintable(r.err));
        QCOMPARE(Entry(source).st_mode & S_IFMT, type);
        QCOMPARE(FolderEntries(f.Docs() + u"/DOC1001"_s), QStringList());
        QVERIFY(f.DocsRows().isEmpty());
    }

    void linkedFile_data() {
        QTest::addColumn<bool>("symbolic");
        QTest::newRow("symbolic link to a private file") << true;
        QTest::newRow("second hard link elsewhere") << false;
    }

    // The archive gets a file of its own: whatever it does to it does not reach the other name,
    // which keeps its content and its private mode.
    void linkedFile() {
        QFETCH(bool, symbolic);
        FilingFixture f;
        const QString root = QFileInfo(f.DataDir()).path();
        const QString kept = root + u"/elsewhere/private.pdf"_s;
        QVERIFY(WriteFile(kept, "private"));
        QCOMPARE(::chmod(QFile::encodeName(kept).constData(), 0600), 0);
        const QString source = root + u"/inbox/scan.pdf"_s;
        QVERIFY(QDir().mkpath(root + u"/inbox"_s));
        const QByteArray from = QFile::encodeName(kept);
        const QByteArray to = QFile::encodeName(source);
        QCOMPARE(symbolic ? ::symlink(from.constData(), to.constData())
                          : ::link(from.constData(), to.constData()),
                 0);

        const ProcessResult r = f.RunBatch({"--client", "1001"}, 1, source, u"scan"_s);

        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QString archived = f.Docs() + u"/DOC1001/scan.pdf"_s;
        QVERIFY(S_ISREG(Entry(archived).st_mode));
        QVERIFY(Entry(archived).st_ino != Entry(kept).st_ino);
        QCOMPARE(Content(archived), QByteArray("private"));
        QCOMPARE(Entry(source).st_mode, mode_t(0));
        QCOMPARE(Entry(kept).st_mode, mode_t(S_IFREG | 0600));
        QCOMPARE(Content(kept), QByteArray("private"));
        QCOMPARE(f.DocsRows().size(), 1);
    }
};

QTEST_MAIN(TestOddSources)
#include "test_odd_sources.moc"
