// Filings that meet a fault: the target folder, the file databases, the source and the
// settings fail in turn. A filing that cannot complete leaves the source in place, nothing
// added to the archive or its tables, and one message to the user; one that can complete
// (a garbage server login file) files the document whole.
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>
#include <memory>
#include <optional>

#include "data/database.h"
#include "database_session.h"
#include "filing_dialog/frm_get_doc_det.h"
#include "filing_fixture.h"
#include "mail_memory/mail_memory.h"
#include "test_files.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

enum Fault {
    TargetImmutable,
    DocsDbMissing,
    DocsDbImmutable,
    DocsDbLocked,
    SourceDeleted,
    SourceIsFolder,
    DocsColumnMissing,
    FolderIsFile,
    SettingsGarbage,
    ServerIniGarbage
};

// Bytes no settings reader can make sense of: random binary, NUL included, and broken INI
// lines.
QByteArray Garbage() {
    QByteArray bytes(4096, '\0');
    QRandomGenerator(8).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes + QByteArray("\n[General\n=\nMainPath\n\r\n\0\xff[]==\n", 30);
}

}  // namespace

class TestFaults : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void withDialog_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");  // the message's beginning; %1 the source
        // What became of the document, then why.
        const QString notRecorded =
            u"המסמך לא נרשם במערכת, קובץ המקור נשאר במקומו :\r\n%1\r\n\r\n"_s;
        const auto row = [](const char* name, Fault fault, const QString& message) {
            QTest::newRow(name) << int(fault) << message;
        };
        // Root writes through permissions; the immutable attribute stops it.
        row("target folder immutable", TargetImmutable,
            u"70-0-WorkWithStr-Permission denied\r\n\r\n1\r\n%1\r\nletter"_s);
        row("MDOCS.MDB missing", DocsDbMissing,
            notRecorded + "3024-0-AddDocToListByAddIn-Could not find file");
        row("MDOCS.MDB immutable", DocsDbImmutable,
            notRecorded + "3027-0-GUpdate-Cannot update. Database or object is read-only.");
        row("MDOCS.MDB locked past the busy timeout", DocsDbLocked,
            notRecorded + "3260-0-AddDocToListByAddIn-Couldn't update; currently locked.");
        row("source deleted after the dialog", SourceDeleted,
            u"המסמך כבר אינו נמצא במקומו, ולכן לא תויק :\r\n%1"_s);
        row("source replaced by a folder after the dialog", SourceIsFolder,
            u"הפריט שנבחר אינו קובץ רגיל ולא ניתן לתייק אותו :\r\n%1"_s);
        row("DOCS without the column FULLNAME", DocsColumnMissing,
            notRecorded + "3146-0-AddDocToListByAddIn-no such column: FullName");
    }

    void withDialog() {
        QFETCH(int, fault);
        QFETCH(QString, message);
        FilingFixture f;
        const QString source = f.Source(u"letter.pdf"_s);
        const QString mdocs = f.DataDir() + u"/MDOCS.MDB"_s;
        const QString aside = f.DataDir() + u"/../MDOCS.aside"_s;
        if ((fault == TargetImmutable || fault == DocsDbImmutable) && !Unwritable(mdocs).Holds()) {
            QSKIP("this file system has no immutable attribute");
        }
        std::unique_ptr<Unwritable> unwritable;
        if (fault == TargetImmutable) {
            QVERIFY(QDir().mkpath(f.Docs() + u"/DOC1001"_s));
            unwritable = std::make_unique<Unwritable>(f.Docs() + u"/DOC1001"_s);
        } else if (fault == DocsColumnMissing) {
            Execute(u"MDOCS"_s, u"DROP INDEX DOCS_FULLNAME"_s);
            Execute(u"MDOCS"_s, u"ALTER TABLE DOCS DROP COLUMN FULLNAME"_s);
        }
        const QStringList before = f.State();

        // The fault strikes while the dialog is open, after it loaded.
        std::optional<DatabaseSession> lock;  // holding an exclusive lock on MDOCS.MDB
        QueueFilingDialog(f.Ui(), {.reminderTime = u"10:00"_s, .popup = true}, [&](FrmGetDocDet&) {
            if (fault == DocsDbMissing) {
                QVERIFY(QFile::rename(mdocs, aside));
            } else if (fault == DocsDbImmutable) {
                unwritable = std::make_unique<Unwritable>(mdocs);
            } else if (fault == DocsDbLocked) {
                lock.emplace(f.DataDir(), u"MDOCS"_s, false);
                QVERIFY(lock->Run("BEGIN EXCLUSIVE;"));
            } else if (fault == SourceDeleted || fault == SourceIsFolder) {
                QVERIFY(QFile::remove(source));
                QVERIFY(fault == SourceDeleted || QDir().mkpath(source));
            }
        });

        // The document left unfiled, the dialog comes back as it was; Escape there ends.
        const bool sourceGone = fault == SourceDeleted || fault == SourceIsFolder;
        if (!sourceGone) {
            f.Ui().QueueModal([](QWidget& window) {
                auto& d = dynamic_cast<FrmGetDocDet&>(window);
                QCOMPARE(d.Details().reminderTime, u"10:00"_s);
                d.reject();
            });
        }

        QCOMPARE(f.RunWithDialog(1, source, u"letter"_s), QString());

        if (fault == DocsDbMissing) {
            QVERIFY2(!QFile::exists(mdocs), "a missing database was created empty");
            QVERIFY(QFile::rename(aside, mdocs));
        }
        lock.reset();
        unwritable.reset();
        QCOMPARE(f.State(), before);
        QCOMPARE(Content(source), sourceGone ? QByteArray() : QByteArray("document"));
        QCOMPARE(f.Ui().UnexpectedModals(), 0);
        const QStringList texts = f.Ui().Texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.front().startsWith(message.replace(u"%1"_s, source)),
                 qPrintable(texts.front()));
    }

    void batch_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");  // how it begins; %1: MainPath
        QTest::addColumn<int>("status");
        QTest::newRow("file where the target folder should be")
            << int(FolderIsFile)
            << u"58-BuildDirTree-File already exists\n%1/DOCS/DOC1001\n\n"
               "כנראה אין הרשאות גישה למשתמש הנוכחי\n"_s
            << 1;
        QTest::newRow("settings full of garbage")
            << int(SettingsGarbage) << u"אין זיהוי של עבודה בזורבן במחשב זה\n"_s << 4;
        // The installation's databases are on the server and no login can be read: nothing is
        // filed, least of all on the file databases.
        QTest::newRow("MSSQLSetting.INI full of garbage")
            << int(ServerIniGarbage) << u"הגדרות השרת אינן תקינות, המסמך לא תויק\n"_s << 4;
    }

    void batch() {
        QFETCH(int, fault);
        QFETCH(QString, message);
        QFETCH(int, status);
        FilingFixture f;
        const QString source = f.Source(u"letter.pdf"_s);
        if (fault == FolderIsFile) {
            f.ArchiveFile(u"DOC1001"_s, "not a folder");
        } else if (fault == ServerIniGarbage) {
            // The installation's modules are on the server, and its login file is garbage.
            Execute(u"MAIN"_s,
                    u"INSERT OR REPLACE INTO MSql (ClientID, IsDocs, IsBM, IsOffice, "
                    "IsZorva) VALUES ('23', 1, 1, 1, 1)"_s);
            QVERIFY(WriteFile(f.DataDir() + u"/Def/MSSQLSetting.INI"_s, Garbage()));
        } else {
            QVERIFY(WriteFile(qEnvironmentVariable("XDG_CONFIG_HOME") + u"/zorvane/kavex32.ini"_s,
                              Garbage()));
            QVERIFY(WriteFile(qEnvironmentVariable("LOCALAPPDATA") + u"/Zorvane/Kavex32R.txt"_s,
                              Garbage()));
        }
        const QStringList before = f.State();

        const ProcessResult r = f.RunBatch({"--client", "1001"}, 1, source, u"letter"_s);

        QVERIFY2(r.err.startsWith(message.replace(u"%1"_s, f.DataDir())), qPrintable(r.err));
        QCOMPARE(r.status, status);
        QCOMPARE(r.out, QString());
        QCOMPARE(f.State(), before);
        QCOMPARE(Content(source), QByteArray("document"));
    }

    void mailKilledAtItsCommit_data() {
        QTest::addColumn<int>("call");  // the fdatasync the filer is killed at
        // Those of the DOCS commit: its journal, the folder, the journal again, the database.
        for (int call = 1; call <= 4; ++call) {
            QTest::addRow("fdatasync %d", call) << call;
        }
    }

    // A mail filer killed at each durable step of the commit that writes its DOCS row and its
    // memory, then the request run again as the suite would: never a remembered mail without its
    // row, and in the end one row and one memory of the mail.
    void mailKilledAtItsCommit() {
        QFETCH(int, call);
        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        if (strace.isEmpty()) {
            QSKIP("strace is not installed (scripts/install-deps)");
        }
        FilingFixture f;
        EnsureMailMemory(*Database::Open(u"MDOCS"_s, false));
        const QString source =
            f.Source(u"reply.eml"_s,
                     "Message-ID: <m2@client.example>\r\nIn-Reply-To: <m1@firm.example>\r\nFrom: "
                     "dana@client.example\r\nSubject: Re: lease\r\n\r\nbody\r\n");
        QProcess killed;
        QProcessEnvironment environment = f.Environment();
        // The leak check of a sanitized build cannot run under ptrace.
        environment.insert(u"ASAN_OPTIONS"_s,
                           environment.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        killed.setProcessEnvironment(environment);
        killed.start(strace,
                     {u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace=fdatasync"_s,
                      u"-e"_s, u"inject=fdatasync:signal=KILL:when=%1"_s.arg(call),
                      QStringLiteral(ZV_FILER), u"--batch"_s, u"--client"_s, u"1001"_s,
                      FilingFixture::Request(2, source, u"reply"_s)});
        QVERIFY(killed.waitForFinished(60000));
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
        const auto orphans = [] {
            return Rows(u"MDOCS"_s,
                        u"SELECT FULLNAME FROM ZVF_MAIL WHERE FULLNAME NOT IN (SELECT "
                        "FULLNAME FROM DOCS)"_s)
                .size();
        };
        QCOMPARE(orphans(), 0);

        const bool sourceThere = QFile::exists(source);
        const ProcessResult again = f.RunBatch({u"--client"_s, u"1001"_s}, 2, source, u"reply"_s);
        QVERIFY2(again.status == 0 || (again.status == 1 && !sourceThere), qPrintable(again.err));
        QCOMPARE(orphans(), 0);
        const QList<QVariantMap> docs = FilingFixture::DocsRows();
        QCOMPARE(docs.size(), 1);
        const QList<QVariantMap> remembered = Rows(u"MDOCS"_s, u"SELECT FULLNAME FROM ZVF_MAIL"_s);
        QCOMPARE(remembered.size(), 1);
        QCOMPARE(remembered[0][u"FULLNAME"_s], docs[0][u"FULLNAME"_s]);
    }
};

QTEST_MAIN(TestFaults)
#include "test_faults.moc"
