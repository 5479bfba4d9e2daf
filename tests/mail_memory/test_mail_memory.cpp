// What the archive remembers of filed mails, and the targets it suggests for a new one: the
// ranking over a history written through the store, then the built program filing mails with
// --batch, remembering them in the unit of their DOCS row, and answering --suggest and
// --client auto.
#include <QTimeZone>
#include <QtTest>

#include "data/database.h"
#include "filing_fixture.h"
#include "mail/mail_identity.h"
#include "mail_memory/mail_memory.h"
#include "test_files.h"
#include "test_server.h"
#include "util/state.h"

using namespace zv;
using namespace zv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr bool kServer = ZV_SERVER;
const QString kOffice = u"office@firm.example"_s;

struct Mail {
    QString id = {};
    QString inReplyTo = {};
    QStringList references = {};
    QString from = {};
    QString subject = {};
    QDate date = {2026, 3, 1};
    QByteArray conversationIndex = {};
};

MailIdentity Identity(const Mail& m) {
    MailIdentity i;
    i.messageId = m.id;
    i.inReplyTo = m.inReplyTo;
    i.references = m.references;
    i.from = m.from;
    i.to = {kOffice};
    i.subject = m.subject;
    i.date = QDateTime(m.date, QTime(9, 0), QTimeZone::utc());
    i.conversationIndex = m.conversationIndex;
    return i;
}

void Remember(const QList<std::pair<Mail, MailTarget>>& filed) {
    auto db = Database::Open(u"MDOCS"_s, IsDocs());
    db->BeginTrans();
    EnsureMailMemory(*db);
    for (const auto& [mail, target] : filed) {
        RememberMail(*db, Identity(mail), target, u"\\DOCS\\"_s + mail.id,
                     QDateTime(mail.date, QTime(10, 0), QTimeZone::utc()));
    }
    db->CommitTrans();
}

const QByteArray kThreadIndex = QByteArray(22, '\x11');

// A small .eml as a mail program saves it.
QByteArray Eml(const QString& id, const QString& inReplyTo, const QString& from,
               const QString& subject) {
    QByteArray text = "Message-ID: <" + id.toUtf8() + ">\r\n";
    if (!inReplyTo.isEmpty()) {
        text += "In-Reply-To: <" + inReplyTo.toUtf8() + ">\r\nReferences: <" + inReplyTo.toUtf8() +
                ">\r\n";
    }
    text += "From: " + from.toUtf8() + "\r\nTo: " + kOffice.toUtf8() + "\r\nSubject: =?UTF-8?B?" +
            subject.toUtf8().toBase64() +
            "?=\r\nDate: Tue, 01 Dec 2026 09:00:00 +0000\r\nMIME-Version: 1.0\r\n"
            "Content-Type: text/plain; charset=utf-8\r\n\r\nגוף\r\n";
    return text;
}

// The memory's build on the installation, its messages read from standard error.
void StartBuild(QProcess& build, const FilingFixture& f) {
    build.setProcessEnvironment(f.Environment());
    build.setReadChannel(QProcess::StandardError);
    build.start(QStringLiteral(ZV_FILER), {u"--build-mail-memory"_s});
}

int Count(const QString& table) {
    return Rows(u"MDOCS"_s, u"SELECT COUNT(*) AS N FROM "_s + table).first()[u"N"_s].toInt();
}

}  // namespace

class TestMailMemory : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { ZV_REQUIRE_TEST_SERVER_IF(kServer); }

    void ranked_data() {
        QTest::addColumn<Mail>("probe");
        QTest::addColumn<QString>("expected");  // client/case/kind; empty: no suggestion
        QTest::addColumn<QString>("reason");    // the reason begins so
        const auto row = [](const char* name, const Mail& probe, const QString& expected = {},
                            const QString& reason = {}) {
            QTest::newRow(name) << probe << expected << reason;
        };
        const QString lease = u"חוזה שכירות דירה ברחוב הרצל"_s;
        row("reply", {"p1@x", "a1@dana"}, "1001/2/0",
            u"אותה התכתבות כמו \"%1\" שתויק ב-1.3.2026"_s.arg(lease));
        row("forward, by its references",
            {"p2@x", {}, {"unfiled@x", "a1@dana"}, {}, "Fwd: " + lease}, "1001/2/0",
            "אותה התכתבות");
        row("answering what a filed mail answered", {"p3@x", "r0@holon"}, "1002/1/0",
            "אותה התכתבות");
        row("answered by a filed mail", {"r0@holon"}, "1002/1/0", "אותה התכתבות");
        row("conversation index, a later mail of it",
            {.subject = "x",
             .date = {2026, 3, 9},
             .conversationIndex = kThreadIndex + "\x01\x02\x03\x04\x05"},
            "1004/1/0", "אותה התכתבות");
        row("same subject, Hebrew prefixes and a list tag",
            {"p4@x",
             {},
             {},
             "new@stranger.example",
             "השב: [משרד] RE: הועבר: " + lease,
             QDate(2026, 3, 20)},
            "1001/2/1", "אותו נושא כמו");
        row("same subject, months later",
            {"p5@x", {}, {}, "new@stranger.example", "Re: " + lease, QDate(2026, 9, 1)});
        row("known correspondent, new subject",
            {"p6@x", {}, {}, "dana@client.example", "שאלה", QDate(2026, 3, 20)}, "1001/2/2",
            "התכתבות קודמת עם dana@client.example");
        row("stranger writing to the office",
            {"p7@x", {}, {}, "someone@stranger.example", "שאלה קצרה לגבי שירות"});
        row("reply in a case that is gone", {"p8@x", "d1@ruth", {}, "ruth@gone.example"});
        row("case code in the subject",
            {"p9@x", {}, {}, "someone@stranger.example", "מסמכים לתיק 1001-3"}, "1001/3/3",
            "מספר התיק בנושא: 1001-3");
        row("code of no case", {"p10@x", {}, {}, {}, "מסמכים לתיק 1001-77"});
        row("client number in the subject", {"p11@x", {}, {}, {}, "לקוח 1005 - חשבונית"}, "1005//3",
            "מספר הלקוח בנושא: 1005");
        row("nothing of the history", {"p12@x", "never@x", {}, {}, "Hello"});
    }

    void ranked() {
        QFETCH(Mail, probe);
        QFETCH(QString, expected);
        QFETCH(QString, reason);
        FilingFixture f(kServer);
        Remember({
            {{"a1@dana", {}, {}, "dana@client.example", "חוזה שכירות דירה ברחוב הרצל"},
             {"1001", "2"}},
            {{"a2@dana", {}, {}, "dana@client.example", "מסמכים", QDate(2026, 3, 3)},
             {"1001", "2"}},
            {{"a3@dana", {}, {}, "dana@client.example", "חשבון", QDate(2026, 3, 4)}, {"1001", {}}},
            {{"b1@holon", "r0@holon", {"r0@holon"}, "avi@holon.example", "היתר"}, {"1002", "1"}},
            {{.from = "shaun@oneil.example",
              .subject = "ישיבת צוות",
              .date = {2026, 3, 5},
              .conversationIndex = kThreadIndex + "\x09\x09\x09\x09\x09"},
             {"1004", "1"}},
            {{"d1@ruth", {}, {}, "ruth@gone.example", "ערעור על ההחלטה"}, {"1003", "2"}},
        });
        Execute(u"ZORVA"_s, u"DELETE FROM LOOKFOR WHERE LakNum='1003' AND Tik='2'"_s);

        const std::vector<Suggestion> found = SuggestTargets(Identity(probe));
        const Suggestion best = found.empty() ? Suggestion{} : found.front();
        QCOMPARE(found.empty()
                     ? QString()
                     : u"%1/%2/%3"_s.arg(best.client, best.caseNumber).arg(int(best.kind)),
                 expected);
        QVERIFY2(best.reason.startsWith(reason), qPrintable(best.reason));
        QVERIFY2(std::none_of(found.begin(), found.end(),
                              [](const Suggestion& s) { return s.client == u"1003"_s; }),
                 "a case that is gone was proposed");
    }

    // The real program: a mail filed with --batch is remembered with its DOCS row, a reply is
    // suggested its case and filed there by --client auto, a stranger gets nothing, and a
    // memory that cannot be written loses no filing.
    void batch() {
        FilingFixture f(kServer);
        const QString first = f.Source(
            u"first.eml"_s, Eml(u"m1@client"_s, {}, u"dana@client.example"_s, u"הצעת מחיר"_s));
        QCOMPARE(f.RunBatch({"--client", "1001", "--case", "2"}, 2, first, u"a"_s).status, 0);
        // Remembered once, with the one DOCS row of its file.
        QCOMPARE(Rows(u"MDOCS"_s,
                      u"SELECT CLIENT_NUM || '/' || TIK || '/' || MESSAGE_ID || '/' || "
                      "(SELECT COUNT(*) FROM DOCS D WHERE D.FULLNAME = M.FULLNAME) AS R "
                      "FROM ZVF_MAIL M"_s),
                 (QList<QVariantMap>{{{u"R"_s, u"1001/2/m1@client/1"_s}}}));

        const QString reply = f.Source(
            u"reply.eml"_s, Eml(u"m2@firm"_s, u"m1@client"_s, kOffice, u"השב: הצעת מחיר"_s));
        ProcessResult p = f.RunBatch({"--suggest"}, 2, reply, u"r"_s);
        QCOMPARE(p.status, 0);
        QVERIFY2(p.out.startsWith(u"1001\t2\tאותה התכתבות כמו \"הצעת מחיר\" שתויק ב-"_s),
                 qPrintable(p.out));
        QVERIFY(QFile::exists(reply));

        const QString stranger =
            f.Source(u"stranger.eml"_s,
                     Eml(u"s1@else"_s, {}, u"someone@else.example"_s, u"בקשה להצעת מחיר חדשה"_s));
        p = f.RunBatch({"--suggest"}, 2, stranger, u"s"_s);
        QCOMPARE(p.status, 1);
        QCOMPARE(p.out, QString());
        p = f.RunBatch({"--client", "auto"}, 2, stranger, u"s"_s);
        QCOMPARE(p.status, 1);
        QVERIFY(QFile::exists(stranger));

        p = f.RunBatch({"--client", "auto"}, 2, reply, u"r"_s);
        QCOMPARE(p.status, 0);
        QVERIFY(!QFile::exists(reply));
        QCOMPARE(
            Rows(u"MDOCS"_s, u"SELECT ID FROM DOCS WHERE CLIENT_NUM='1001' AND TIK='2'"_s).size(),
            2);
        QCOMPARE(Count(u"ZVF_MAIL"_s), 2);

        // A memory table the filer cannot write into: the filing and its row stand, and
        // nothing of the mail is half remembered.
        Execute(u"MDOCS"_s, u"DROP TABLE ZVF_MAIL_REF"_s);
        Execute(u"MDOCS"_s, u"CREATE VIEW ZVF_MAIL_REF AS SELECT 1 AS MAIL_ID, 'x' AS REF"_s);
        const QString third = f.Source(
            u"third.eml"_s,
            Eml(u"m3@client"_s, u"m2@firm"_s, u"dana@client.example"_s, u"Re: הצעת מחיר"_s));
        QCOMPARE(f.RunBatch({"--client", "1001"}, 2, third, u"t"_s).status, 0);
        QVERIFY(!QFile::exists(third));
        QCOMPARE(FilingFixture::DocsRows().size(), 3);
        QCOMPARE(Count(u"ZVF_MAIL"_s), 2);
    }

    // Mail filers started at once, each remembering its mail in the transaction of its row:
    // every mail is remembered (on the server, the memory's statements of each filing took
    // locks that deadlocked filers, and the mails of those that lost were not).
    void filersAtOnce() {
        FilingFixture f(kServer);
        constexpr int kFilers = 8;
        std::vector<std::unique_ptr<QProcess>> filers;
        for (int i = 0; i < kFilers; ++i) {
            const QString source =
                f.Source(u"c%1.eml"_s.arg(i), Eml(u"c%1@client"_s.arg(i), u"a%1@firm"_s.arg(i),
                                                  u"dana@client.example"_s, u"מכתב"_s));
            filers.push_back(std::make_unique<QProcess>());
            filers.back()->setProcessEnvironment(f.Environment());
            filers.back()->start(QStringLiteral(ZV_FILER),
                                 {u"--batch"_s, u"--client"_s, u"1001"_s,
                                  FilingFixture::Request(2, source, u"c%1"_s.arg(i))});
        }
        for (const auto& p : filers) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
        }
        QCOMPARE(FilingFixture::DocsRows().size(), kFilers);
        QCOMPARE(Count(u"ZVF_MAIL"_s), kFilers);
    }

    // An archive whose mails were filed before it remembered any: the build reads them from
    // DOCS, and a second build adds nothing twice.
    void builtForAnArchive() {
        FilingFixture f(kServer);
        for (const QString& id : {u"b1@x"_s, u"b2@x"_s}) {
            const QString source = f.Source(id.left(2) + u".eml"_s,
                                            Eml(id, {}, u"dana@client.example"_s, u"מכתב "_s + id));
            QCOMPARE(f.RunBatch({"--client", "1001", "--case", "2"}, 2, source, id).status, 0);
        }
        QCOMPARE(f.RunBatch({"--client", "1002"}, 1, f.Source(u"doc.pdf"_s), u"d"_s).status, 0);
        for (const QString& table :
             {u"ZVF_MAIL"_s, u"ZVF_MAIL_REF"_s, u"ZVF_MAIL_PEER"_s, u"ZVF_MAIL_BUILT"_s}) {
            Execute(u"MDOCS"_s, u"DROP TABLE "_s + table);
        }
        for (int run = 0; run < 2; ++run) {
            QProcess build;
            StartBuild(build, f);
            QVERIFY(build.waitForFinished(60000));
            const QString err = QString::fromUtf8(build.readAllStandardError());
            QCOMPARE(build.exitCode(), 0);
            QVERIFY2(err.contains(run == 0 ? u"done: 2 mails"_s : u"done: 0 mails"_s),
                     qPrintable(err));
            QCOMPARE(Count(u"ZVF_MAIL"_s), 2);
        }
        const std::vector<Suggestion> found = SuggestTargets(Identity({.inReplyTo = u"b2@x"_s}));
        QVERIFY(!found.empty());
        QCOMPARE(found.front().client + u"/"_s + found.front().caseNumber, u"1001/2"_s);
    }

    void buildStopped_data() {
        QTest::addColumn<QString>("signal");  // as kill names it
        QTest::newRow("Ctrl-C after a batch") << u"INT"_s;
        QTest::newRow("SIGTERM after a batch") << u"TERM"_s;
        QTest::newRow("SIGKILL mid-batch") << u"KILL"_s;
    }

    // The build over an archive of many mails, stopped by a real signal part way: a stop
    // commits what it read with how far it got, a kill loses its batch whole, and the next
    // build goes on from the mark and remembers every mail once.
    void buildStopped() {
        QFETCH(QString, signal);
        FilingFixture f(kServer);
        constexpr int kMails = 1000;
        {
            auto docs = Database::Open(u"MDOCS"_s, IsDocs());
            docs->BeginTrans();
            for (int n = 1; n <= kMails; ++n) {
                const QString relPath = u"DOC1001/b%1.eml"_s.arg(n);
                f.ArchiveFile(relPath, Eml(u"b%1@x"_s.arg(n), {}, u"dana@client.example"_s,
                                           u"מכתב מספר %1"_s.arg(n)));
                docs->Execute(
                    u"INSERT INTO DOCS (ID, FULLNAME, CLIENT_NUM, TIK, DateCreated) "
                    "VALUES (?,?,?,?,?)"_s,
                    {n, FullName(relPath), u"1001"_s, u"2"_s, FilingFixture::Moment()});
            }
            docs->CommitTrans();
        }
        if (!ReadMailIdentity(f.Docs() + u"/DOC1001/b1.eml"_s)) {
            QSKIP("this build reads no mail");
        }
        // Every mail up to the mark remembered once, none after it, its addresses counted
        // once each.
        const auto consistent = [] {
            const QVariantMap n =
                Rows(u"MDOCS"_s,
                     u"SELECT COUNT(*) AS N, COUNT(DISTINCT FULLNAME) AS D, (SELECT SUM(TIMES) "
                     "FROM ZVF_MAIL_PEER WHERE ADDRESS='dana@client.example') AS P, (SELECT "
                     "MAX(DOC_ID) FROM ZVF_MAIL_BUILT) AS M FROM ZVF_MAIL"_s)
                    .first();
            QCOMPARE(QList<int>({n[u"D"_s].toInt(), n[u"P"_s].toInt(), n[u"M"_s].toInt()}),
                     QList<int>(3, n[u"N"_s].toInt()));
        };

        QProcess build;
        StartBuild(build, f);
        QByteArray err;
        while (!err.contains('/')) {  // the first batch is committed
            QVERIFY2(build.waitForReadyRead(60000), err.constData());
            err += build.readAllStandardError();
        }
        QCOMPARE(
            QProcess::execute(u"kill"_s, {u"-s"_s, signal, QString::number(build.processId())}), 0);
        QVERIFY(build.waitForFinished(60000));
        err += build.readAllStandardError();
        if (signal != u"KILL"_s) {
            QCOMPARE(build.exitStatus(), QProcess::NormalExit);
            QCOMPARE(build.exitCode(), 0);
            QVERIFY2(err.contains("stopped; the next run goes on"), err.constData());
        }
        consistent();
        if (QTest::currentTestFailed()) {
            return;
        }
        const int mark = Count(u"ZVF_MAIL"_s);
        QVERIFY2(mark >= 100 && mark < kMails - 1, qPrintable(QString::number(mark)));

        // The last mail filed meanwhile, remembered with its DOCS row.
        {
            auto docs = Database::Open(u"MDOCS"_s, IsDocs());
            docs->BeginTrans();
            RememberMail(*docs, *ReadMailIdentity(f.Docs() + u"/DOC1001/b1000.eml"_s),
                         {u"1001"_s, u"2"_s}, FullName(u"DOC1001/b1000.eml"_s),
                         FilingFixture::Moment());
            docs->CommitTrans();
        }
        StartBuild(build, f);
        QVERIFY(build.waitForFinished(120000));
        err = build.readAllStandardError();
        QCOMPARE(build.exitCode(), 0);
        QVERIFY2(err.contains(u"done: %1 mails"_s.arg(kMails - mark - 1).toUtf8()),
                 err.constData());
        consistent();
        QCOMPARE(Count(u"ZVF_MAIL"_s), kMails);
    }
};

QTEST_MAIN(TestMailMemory)
#include "test_mail_memory.moc"
