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
    QString id;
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
        const QString lease = u"חוזה שכירות דירה ברחוב הרצל"_s;
        QTest::newRow("reply") << Mail{u"p1@x"_s, u"a1@dana"_s} << u"1001/2/0"_s
                               << u"אותה התכתבות כמו \"%1\" שתויק ב-1.3.2026"_s.arg(lease);
        QTest::newRow("forward, by its references")
            << Mail{u"p2@x"_s, {}, {u"unfiled@x"_s, u"a1@dana"_s}, {}, u"Fwd: "_s + lease}
            << u"1001/2/0"_s << u"אותה התכתבות"_s;
        QTest::newRow("answering what a filed mail answered")
            << Mail{u"p3@x"_s, u"r0@holon"_s} << u"1002/1/0"_s << u"אותה התכתבות"_s;
        QTest::newRow("answered by a filed mail")
            << Mail{u"r0@holon"_s} << u"1002/1/0"_s << u"אותה התכתבות"_s;
        QTest::newRow("conversation index, a later mail of it")
            << Mail{{}, {}, {}, {}, u"x"_s, {2026, 3, 9}, kThreadIndex + "\x01\x02\x03\x04\x05"}
            << u"1004/1/0"_s << u"אותה התכתבות"_s;
        QTest::newRow("same subject, Hebrew prefixes and a list tag")
            << Mail{u"p4@x"_s,
                    {},
                    {},
                    u"new@stranger.example"_s,
                    u"השב: [משרד] RE: הועבר: "_s + lease,
                    {2026, 3, 20}}
            << u"1001/2/1"_s << u"אותו נושא כמו"_s;
        QTest::newRow("same subject, months later")
            << Mail{u"p5@x"_s, {}, {}, u"new@stranger.example"_s, u"Re: "_s + lease, {2026, 9, 1}}
            << QString() << QString();
        QTest::newRow("known correspondent, new subject")
            << Mail{u"p6@x"_s, {}, {}, u"dana@client.example"_s, u"שאלה"_s, {2026, 3, 20}}
            << u"1001/2/2"_s << u"התכתבות קודמת עם dana@client.example"_s;
        QTest::newRow("stranger writing to the office")
            << Mail{u"p7@x"_s, {}, {}, u"someone@stranger.example"_s, u"שאלה קצרה לגבי שירות"_s}
            << QString() << QString();
        QTest::newRow("reply in a case that is gone")
            << Mail{u"p8@x"_s, u"d1@ruth"_s, {}, u"ruth@gone.example"_s} << QString() << QString();
        QTest::newRow("case code in the subject")
            << Mail{u"p9@x"_s, {}, {}, u"someone@stranger.example"_s, u"מסמכים לתיק 1001-3"_s}
            << u"1001/3/3"_s << u"מספר התיק בנושא: 1001-3"_s;
        QTest::newRow("code of no case")
            << Mail{u"p10@x"_s, {}, {}, {}, u"מסמכים לתיק 1001-77"_s} << QString() << QString();
        QTest::newRow("client number in the subject")
            << Mail{u"p11@x"_s, {}, {}, {}, u"לקוח 1005 - חשבונית"_s} << u"1005//3"_s
            << u"מספר הלקוח בנושא: 1005"_s;
        QTest::newRow("nothing of the history")
            << Mail{u"p12@x"_s, u"never@x"_s, {}, {}, u"Hello"_s} << QString() << QString();
    }

    void ranked() {
        QFETCH(Mail, probe);
        QFETCH(QString, expected);
        QFETCH(QString, reason);
        FilingFixture f(kServer);
        Remember({
            {{u"a1@dana"_s, {}, {}, u"dana@client.example"_s, u"חוזה שכירות דירה ברחוב הרצל"_s},
             {u"1001"_s, u"2"_s}},
            {{u"a2@dana"_s, {}, {}, u"dana@client.example"_s, u"מסמכים"_s, {2026, 3, 3}},
             {u"1001"_s, u"2"_s}},
            {{u"a3@dana"_s, {}, {}, u"dana@client.example"_s, u"חשבון"_s, {2026, 3, 4}},
             {u"1001"_s, {}}},
            {{u"b1@holon"_s, u"r0@holon"_s, {u"r0@holon"_s}, u"avi@holon.example"_s, u"היתר"_s},
             {u"1002"_s, u"1"_s}},
            {{{},
              {},
              {},
              u"shaun@oneil.example"_s,
              u"ישיבת צוות"_s,
              {2026, 3, 5},
              kThreadIndex + "\x09\x09\x09\x09\x09"},
             {u"1004"_s, u"1"_s}},
            {{u"d1@ruth"_s, {}, {}, u"ruth@gone.example"_s, u"ערעור על ההחלטה"_s},
             {u"1003"_s, u"2"_s}},
        });
        Execute(u"ZORVA"_s, u"DELETE FROM LOOKFOR WHERE LakNum='1003' AND Tik='2'"_s);

        const std::vector<Suggestion> found = SuggestTargets(Identity(probe));
        if (expected.isEmpty()) {
            QVERIFY2(found.empty(), qPrintable(found.empty() ? QString() : found.front().reason));
            return;
        }
        QVERIFY(!found.empty());
        const Suggestion& best = found.front();
        QCOMPARE(best.client + u"/"_s + best.caseNumber + u"/"_s + QString::number(int(best.kind)),
                 expected);
        QVERIFY2(best.reason.startsWith(reason), qPrintable(best.reason));
        for (const Suggestion& s : found) {
            QVERIFY2(s.client != u"1003"_s, "a case that is gone was proposed");
        }
    }

    // The real program: a mail filed with --batch is remembered with its DOCS row, a reply is
    // suggested its case and filed there by --client auto, a stranger gets nothing, and a
    // memory that cannot be written loses no filing.
    void batch() {
        FilingFixture f(kServer);
        const QString first = f.Source(
            u"first.eml"_s, Eml(u"m1@client"_s, {}, u"dana@client.example"_s, u"הצעת מחיר"_s));
        QCOMPARE(
            f.RunBatch({u"--client"_s, u"1001"_s, u"--case"_s, u"2"_s}, 2, first, u"a"_s).status,
            0);
        const QList<QVariantMap> remembered =
            Rows(u"MDOCS"_s, u"SELECT CLIENT_NUM, TIK, MESSAGE_ID, FULLNAME FROM ZVF_MAIL"_s);
        QCOMPARE(remembered.size(), 1);
        QCOMPARE(remembered[0][u"CLIENT_NUM"_s].toString(), u"1001"_s);
        QCOMPARE(remembered[0][u"TIK"_s].toString(), u"2"_s);
        QCOMPARE(remembered[0][u"MESSAGE_ID"_s].toString(), u"m1@client"_s);
        QCOMPARE(Rows(u"MDOCS"_s, u"SELECT ID FROM DOCS WHERE FULLNAME=?"_s,
                      {remembered[0][u"FULLNAME"_s]})
                     .size(),
                 1);

        const QString reply = f.Source(
            u"reply.eml"_s, Eml(u"m2@firm"_s, u"m1@client"_s, kOffice, u"השב: הצעת מחיר"_s));
        ProcessResult p = f.RunBatch({u"--suggest"_s}, 2, reply, u"r"_s);
        QCOMPARE(p.status, 0);
        QVERIFY2(p.out.startsWith(u"1001\t2\tאותה התכתבות כמו \"הצעת מחיר\" שתויק ב-"_s),
                 qPrintable(p.out));
        QVERIFY(QFile::exists(reply));

        const QString stranger =
            f.Source(u"stranger.eml"_s,
                     Eml(u"s1@else"_s, {}, u"someone@else.example"_s, u"בקשה להצעת מחיר חדשה"_s));
        p = f.RunBatch({u"--suggest"_s}, 2, stranger, u"s"_s);
        QCOMPARE(p.status, 1);
        QCOMPARE(p.out, QString());
        p = f.RunBatch({u"--client"_s, u"auto"_s}, 2, stranger, u"s"_s);
        QCOMPARE(p.status, 1);
        QVERIFY(QFile::exists(stranger));

        p = f.RunBatch({u"--client"_s, u"auto"_s}, 2, reply, u"r"_s);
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
        QCOMPARE(f.RunBatch({u"--client"_s, u"1001"_s}, 2, third, u"t"_s).status, 0);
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
            QCOMPARE(
                f.RunBatch({u"--client"_s, u"1001"_s, u"--case"_s, u"2"_s}, 2, source, id).status,
                0);
        }
        QCOMPARE(f.RunBatch({u"--client"_s, u"1002"_s}, 1, f.Source(u"doc.pdf"_s), u"d"_s).status,
                 0);
        for (const QString& table :
             {u"ZVF_MAIL"_s, u"ZVF_MAIL_REF"_s, u"ZVF_MAIL_PEER"_s, u"ZVF_MAIL_BUILT"_s}) {
            Execute(u"MDOCS"_s, u"DROP TABLE "_s + table);
        }
        for (int run = 0; run < 2; ++run) {
            QProcess build;
            build.setProcessEnvironment(f.Environment());
            build.start(QStringLiteral(ZV_FILER), {u"--build-mail-memory"_s});
            QVERIFY(build.waitForFinished(60000));
            const QString err = QString::fromUtf8(build.readAllStandardError());
            QCOMPARE(build.exitCode(), 0);
            QVERIFY2(err.contains(run == 0 ? u"done: 2 mails"_s : u"done: 0 mails"_s),
                     qPrintable(err));
            QCOMPARE(
                Rows(u"MDOCS"_s, u"SELECT MESSAGE_ID FROM ZVF_MAIL ORDER BY MESSAGE_ID"_s).size(),
                2);
        }
        MailIdentity reply;
        reply.inReplyTo = u"b2@x"_s;
        const std::vector<Suggestion> found = SuggestTargets(reply);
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
            const int mark = Rows(u"MDOCS"_s, u"SELECT MAX(DOC_ID) AS N FROM ZVF_MAIL_BUILT"_s)
                                 .first()[u"N"_s]
                                 .toInt();
            const QVariantMap counts = Rows(u"MDOCS"_s,
                                            u"SELECT COUNT(*) AS N, COUNT(DISTINCT FULLNAME) AS D "
                                            "FROM ZVF_MAIL"_s)
                                           .first();
            const int peer = Rows(u"MDOCS"_s,
                                  u"SELECT SUM(TIMES) AS N FROM ZVF_MAIL_PEER WHERE "
                                  "ADDRESS='dana@client.example'"_s)
                                 .first()[u"N"_s]
                                 .toInt();
            QCOMPARE(counts[u"D"_s].toInt(), counts[u"N"_s].toInt());
            QCOMPARE(peer, counts[u"N"_s].toInt());
            QCOMPARE(counts[u"N"_s].toInt(), mark);
        };

        QProcess build;
        build.setProcessEnvironment(f.Environment());
        build.setReadChannel(QProcess::StandardError);
        build.start(QStringLiteral(ZV_FILER), {u"--build-mail-memory"_s});
        QByteArray err;
        while (!err.contains('/')) {  // the first batch is committed
            QVERIFY2(build.waitForReadyRead(60000), err.constData());
            err += build.readAllStandardError();
        }
        if (signal == u"KILL"_s) {
            build.kill();
        } else {
            QCOMPARE(
                QProcess::execute(u"kill"_s, {u"-s"_s, signal, QString::number(build.processId())}),
                0);
        }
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
        build.start(QStringLiteral(ZV_FILER), {u"--build-mail-memory"_s});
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
