// A save that the engine did not commit is a save that failed. Another real program of the
// office (the sqlite3 shell, psql) holds a database, or the disk is full, while the built
// program files with --batch: a document is reported filed only when its row is committed,
// and filed without its reminders (exit 3) only when its row is, and they are not.
#include <QProcess>
#include <QtTest>
#include <optional>

#include "data/database.h"
#include "database_session.h"
#include "filing_fixture.h"
#include "mail_memory/mail_memory.h"
#include "other_file_system.h"
#include "test_files.h"
#include "test_server.h"
#include "util/state.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kSaved = u"הקובץ נשמר לכתובת המבוקשת\n"_s;
const QString kNotRecorded = u"המסמך לא נרשם במערכת, קובץ המקור נשאר במקומו :\n"_s;
const QString kNoReminders = u"אך התזכורות שביקשת לא נשמרו ואינן קיימות במערכת :"_s;

// Fills the file system of folder but for a few kilobytes; returns the filler's path.
QString FillDisk(const QString& folder) {
    const QString filler = folder + u"/filler"_s;
    QFile f(filler);
    f.open(QIODevice::WriteOnly);
    const QByteArray block(64 * 1024, 'x');
    while (f.write(block) == block.size()) {
    }
    f.close();
    // A little room: opening the database and reading still work; its journal does not fit.
    f.resize(std::max<qint64>(0, f.size() - 8 * 1024));
    return filler;
}

enum Outcome { NotFiled, Filed, FiledWithoutReminders };

}  // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { ZV_REQUIRE_TEST_SERVER_IF(ZV_SERVER); }

    void fault_data() {
        QTest::addColumn<QString>("database");  // where the statements run, beforehand
        QTest::addColumn<QString>("before");    // or by a session that holds them meanwhile
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("reason");  // a line of the message
        QTest::addColumn<bool>("mail");       // the document is a mail, remembered with its row
        const auto row = [](const char* name, const char* database, const char* before,
                            const char* held, Outcome outcome, const char* reason,
                            bool mail = false) {
            QTest::newRow(name) << database << before << held << int(outcome) << reason << mail;
        };
        if (ZV_SERVER) {
            // The statements run; the commit is what the server refuses.
            row("deferred unique index refuses the commit", "MDOCS",
                "ALTER TABLE docs ADD CONSTRAINT docs_short UNIQUE (shortname) DEFERRABLE "
                "INITIALLY DEFERRED; INSERT INTO docs (fullname, shortname) VALUES ('\\x', "
                "'letter.pdf');",
                "", NotFiled, "-2147217873-0-AddDocToListByAddIn-");
            row("duplicate in another index", "MDOCS",
                "CREATE UNIQUE INDEX docs_short ON docs (shortname); INSERT INTO docs "
                "(fullname, shortname) VALUES ('\\x', 'letter.pdf');",
                "", NotFiled, "-2147217873-0-GUpdate-");
            row("DOCS without its key column", "MDOCS", "ALTER TABLE docs DROP COLUMN fullname;",
                "", NotFiled, "-2147217900-0-AddDocToListByAddIn-");
            row("UMEMO gone", "BM", "ALTER TABLE umemo RENAME TO umemo_gone;", "",
                FiledWithoutReminders, "-CheckMemo-");
            return;
        }
        // A reader keeps the file past the busy timeout: the row is written, its commit refused.
        row("reader holds MDOCS.MDB", "MDOCS", "", "BEGIN; SELECT count(*) FROM DOCS;", NotFiled,
            "3260-0-AddDocToListByAddIn-Couldn't update; currently locked.");
        // A mail's memory is written in its row's transaction: neither is kept.
        row("writer holds MDOCS.MDB, a mail", "MDOCS", "", "BEGIN IMMEDIATE;", NotFiled,
            "3260-0-AddDocToListByAddIn-Couldn't update; currently locked.", true);
        row("duplicate in another index", "MDOCS",
            "CREATE UNIQUE INDEX DOCS_SHORT ON DOCS (ShortName); INSERT INTO DOCS (ID, "
            "FULLNAME, ShortName) VALUES (500, '\\x', 'letter.pdf');",
            "", NotFiled, "3022-0-GUpdate-The changes you requested");
        row("writer holds BM.MDB", "BM", "", "BEGIN EXCLUSIVE;", FiledWithoutReminders,
            " 3260-CheckMemo-\nDOCS-1\nCouldn't update; currently locked.");
        row("UMEMO gone", "BM", "DROP TABLE UMEMO;", "", FiledWithoutReminders, "-CheckMemo-");
    }

    void fault() {
        QFETCH(QString, database);
        QFETCH(QString, before);
        QFETCH(QString, held);
        QFETCH(int, outcome);
        QFETCH(QString, reason);
        QFETCH(bool, mail);
        FilingFixture f(ZV_SERVER);
        if (!ZV_SERVER) {
            Execute(u"MDOCS"_s, u"DELETE FROM DOCS"_s);
        }
        const QByteArray content = mail ? QByteArray(
                                              "Message-ID: <m1@client.example>\r\nFrom: "
                                              "dana@client.example\r\n\r\nbody\r\n")
                                        : QByteArray("document");
        const QString source = f.Source(mail ? u"letter.eml"_s : u"letter.pdf"_s, content);
        if (mail) {
            EnsureMailMemory(*Database::Open(u"MDOCS"_s, IsDocs()));
        }
        std::optional<DatabaseSession> session;
        if (!before.isEmpty()) {
            QVERIFY(DatabaseSession(f.DataDir(), database, ZV_SERVER).Run(before.toUtf8()));
        }
        const QStringList state = f.State();
        if (!held.isEmpty()) {
            session.emplace(f.DataDir(), database, ZV_SERVER);
            QVERIFY(session->Run(held.toUtf8()));
        }

        const ProcessResult r =
            f.RunBatch({"--client", "1001", "--reminder", "20-03-2026 09:30", "--handlers", "A"},
                       mail ? 2 : 1, source, u"letter"_s);
        session.reset();
        const QList<QVariantMap> remembered =
            mail ? Rows(u"MDOCS"_s, u"SELECT FULLNAME FROM ZVF_MAIL"_s) : QList<QVariantMap>();

        const QString archived = f.Docs() + u"/DOC1001/letter.pdf"_s;
        QVERIFY2(r.err.contains(reason), qPrintable(r.err));
        if (outcome == NotFiled) {
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.startsWith(kNotRecorded), qPrintable(r.err));
            QCOMPARE(f.State(), state);
            QCOMPARE(Content(source), content);
            QCOMPARE(remembered.size(), 0);
            return;
        }
        QCOMPARE(r.status, 3);
        QCOMPARE(r.out, archived + '\n');
        QVERIFY2(r.err.startsWith(kSaved + '\n' + kNoReminders), qPrintable(r.err));
        QVERIFY(!QFile::exists(source));
        QCOMPARE(Content(archived), QByteArray("document"));
        const QList<QVariantMap> rows = f.DocsRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front()["ISMEMO"].toInt(), 0);
    }

    // The journal of MDOCS.MDB cannot be written: the row is not there, so neither is the file.
    void diskFullUnderDocs() {
        if (ZV_SERVER) {
            QSKIP("the file databases' journal is what does not fit");
        }
        FilingFixture f;
        const QString source = f.Source(u"letter.pdf"_s);
        const OtherFileSystem small("size=1m");
        ZV_REQUIRE_MACHINE(small.Mounted(), "a small file system is mounted by root");
        const QString mdocs = f.DataDir() + u"/MDOCS.MDB"_s;
        QVERIFY(QFile::copy(mdocs, small.Path() + u"/MDOCS.MDB"_s));
        QVERIFY(QFile::remove(mdocs));
        QVERIFY(QFile::link(small.Path() + u"/MDOCS.MDB"_s, mdocs));
        FillDisk(small.Path());
        const QStringList state = f.State();

        const ProcessResult r = f.RunBatch({"--client", "1001"}, 1, source, u"letter"_s);

        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(kNotRecorded), qPrintable(r.err));
        QCOMPARE(f.State(), state);
        QCOMPARE(Content(source), QByteArray("document"));
    }

    // Another program takes the source away after the copy, while the filing waits for the
    // reminders: nothing is said about a source that stays.
    void sourceTakenWhileRemindersWait() {
        FilingFixture f(ZV_SERVER);
        const QString source = f.Source(u"letter.pdf"_s);
        DatabaseSession bm(f.DataDir(), u"BM"_s, ZV_SERVER);
        QVERIFY(bm.Run(ZV_SERVER ? "BEGIN; LOCK TABLE umemo IN ACCESS EXCLUSIVE MODE;"
                                 : "BEGIN EXCLUSIVE;"));
        QProcess filer;
        filer.setProcessEnvironment(f.Environment());
        filer.start(QStringLiteral(ZV_FILER),
                    {"--batch", "--client", "1001", "--reminder", "20-03-2026 09:30",
                     FilingFixture::Request(1, source, u"letter"_s)});
        QTRY_VERIFY_WITH_TIMEOUT(f.DocsRows().size() == 1, 30000);
        QVERIFY(QFile::remove(source));
        QVERIFY(bm.Run("ROLLBACK;"));
        QVERIFY(filer.waitForFinished(30000));

        QCOMPARE(QString::fromUtf8(filer.readAllStandardError()), kSaved);
        QCOMPARE(filer.exitCode(), 0);
    }

    void textTooLongForTheServer_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");  // on the server, which declares the lengths
        const QString a256(256, u'א');
        QTest::newRow("description") << QStringList{"--description", a256}
                                     << u"השדה \"תאור המסמך\" ארוך מדי, מותרים בו עד 255 תווים"_s;
        QTest::newRow("more description")
            << QStringList{"--more-description", a256} << u"השדה \"תאור נוסף\" ארוך מדי"_s;
        QTest::newRow("a handler of a reminder")
            << QStringList{"--handlers", "A;" + QString(101, u'ב'), "--reminder",
                           "20-03-2026 09:30"}
            << u"השדה \"המטפל\" ארוך מדי, מותרים בו עד 100 תווים"_s;
    }

    // A text the server's column cannot hold is refused before anything is written; the file
    // databases take any length.
    void textTooLongForTheServer() {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        FilingFixture f(ZV_SERVER);
        const QString source = f.Source(u"letter.pdf"_s);
        const QStringList state = f.State();

        const ProcessResult r =
            f.RunBatch(QStringList{"--client", "1001"} + options, 1, source, u"letter"_s);

        if (!ZV_SERVER) {
            QCOMPARE(r.status, 0);
            return;
        }
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
        QCOMPARE(f.State(), state);
        QCOMPARE(Content(source), QByteArray("document"));
    }
};

QTEST_MAIN(TestSaveFaults)
#include "test_save_faults.moc"
