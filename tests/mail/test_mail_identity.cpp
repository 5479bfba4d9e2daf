// The mail reader on files written as mail clients write them: every encoding of a Hebrew
// header, folded and broken headers, .msg files in Unicode and in 8-bit strings (written by
// libgsf's OLE2 writer), files that are no mail, and a corpus of conversations read back.
#include <QtTest>

#include "mail/mail_identity.h"
#include "mail_corpus/corpus.h"
#include "mail_corpus/mail_writer.h"
#include "run_tool.h"
#include "test_files.h"

using namespace zv;
using namespace Qt::Literals::StringLiterals;

namespace {

// A reply with Hebrew everywhere a client puts it, long enough to need several encoded words.
MailFacts HebrewReply() {
    MailFacts mail;
    mail.messageId = u"reply.42@Example.COM"_s;
    mail.inReplyTo = u"first.41@law-office.example"_s;
    mail.references = {u"start.40@law-office.example"_s, u"first.41@law-office.example"_s};
    mail.conversationIndex =
        QByteArray::fromHex("01dc7d6b5d7bf145a94d851b92b02de0fb4d47660fef7f7d19e1");
    mail.conversationTopic = u"[לקוחות] בקשה לדחיית מועד דיון"_s;
    mail.from = {u"משה כהן"_s, u"Moshe.Cohen@Example.COM"_s};
    mail.to = {{u"עו\"ד רון שמיר"_s, u"ron@law-office.example"_s},
               {u"מזכירות – המשרד"_s, u"Office@Law-Office.example"_s}};
    mail.cc = {{QString(), u"archive@law-office.example"_s}, {u"Dana Levi"_s, u"dana@x.example"_s}};
    mail.subject = u"השב: [לקוחות] בקשה לדחיית מועד דיון בתיק 1001-2 של ישראל ישראלי"_s;
    mail.date = QDateTime(QDate(2026, 12, 3), QTime(9, 15), Qt::UTC);
    return mail;
}

// What both formats read back of it alike: the addresses in lower case, in their order.
void CompareWithHebrewReply(const MailIdentity& mail, const MailFacts& facts) {
    QCOMPARE(mail.subject, facts.subject);
    QCOMPARE(mail.messageId, facts.messageId);
    QCOMPARE(mail.inReplyTo, facts.inReplyTo);
    QCOMPARE(mail.references, facts.references);
    QCOMPARE(mail.to, (QStringList{u"ron@law-office.example"_s, u"office@law-office.example"_s}));
    QCOMPARE(mail.cc, (QStringList{u"archive@law-office.example"_s, u"dana@x.example"_s}));
    QCOMPARE(mail.date, facts.date);
}

// The fields the headers of an .eml give that are not empty, as "name=value": lists joined by
// blanks, the date in UTC.
QStringList HeaderFields(const MailIdentity& m) {
    QStringList out{"id=" + m.messageId,
                    "in-reply-to=" + m.inReplyTo,
                    "references=" + m.references.join(u' '),
                    "from=" + m.from,
                    "to=" + m.to.join(u' '),
                    "subject=" + m.subject,
                    "date=" + m.date.toUTC().toString(Qt::ISODate)};
    out.removeIf([](const QString& field) { return field.endsWith(u'='); });
    return out;
}

}  // namespace

class TestMailIdentity : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

  private Q_SLOTS:
    // Hebrew in every charset and encoding a client writes a header in, folded or on one line.
    void emlEncodings_data() {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<char>("encoding");
        QTest::addColumn<bool>("fold");
        for (const QByteArray charset : {"UTF-8", "windows-1255", "ISO-8859-8"}) {
            for (const char encoding : {'B', 'Q'}) {
                for (const bool fold : {false, true}) {
                    QTest::addRow("%s %c%s", charset.constData(), encoding, fold ? " folded" : "")
                        << charset << encoding << fold;
                }
            }
        }
    }

    void emlEncodings() {
        QFETCH(QByteArray, charset);
        QFETCH(char, encoding);
        QFETCH(bool, fold);
        MailFacts facts = HebrewReply();
        if (charset == "ISO-8859-8") {
            // The en dash of a display name is not in ISO-8859-8.
            facts.to[1].name = u"מזכירות המשרד"_s;
        }
        const QString path = dir_.filePath(u"hebrew.eml"_s);
        QVERIFY(test::WriteFile(path, EmlBytes(facts, {charset, encoding, fold})));

        const auto mail = ReadMailIdentity(path);
        QVERIFY(mail);
        CompareWithHebrewReply(*mail, facts);
        QCOMPARE(mail->from, u"moshe.cohen@example.com"_s);
        QVERIFY(mail->conversationIndex.isEmpty());
    }

    // Headers as they arrive from the world: folded, raw 8-bit, with comments and groups, and
    // broken ones, which are absent fields and never stop the rest from being read.
    void emlHeaders_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("fields");
        // Base64 words with padding in between, as long Hebrew subjects are split.
        QTest::newRow("folded over lines with tabs")
            << QByteArray(
                   "Message-ID:\r\n\t<a@x>\r\nReferences: <r1@x>\r\n\t<r2@x>\r\n <r3@x>\r\n"
                   "Subject: =?UTF-8?B?16nXnNeV150=?=\r\n =?UTF-8?B?INei15XXnNed?=\r\n"
                   "Date: Tue, 1 Dec 2026\r\n 12:00:00 +0200\r\n\r\nbody\r\n")
            << QStringList{u"id=a@x"_s, u"references=r1@x r2@x r3@x"_s, u"subject=שלום עולם"_s,
                           u"date=2026-12-01T10:00:00Z"_s};
        QTest::newRow("raw UTF-8 subject, LF line ends")
            << QByteArray("From: a@x.example\nSubject: ") + u"דחוף: חוזה"_s.toUtf8() + "\n\nbody"
            << QStringList{u"from=a@x.example"_s, u"subject=דחוף: חוזה"_s};
        QTest::newRow("raw windows-1255 subject")
            << QByteArray("From: a@x.example\nSubject: \xE3\xE7\xE5\xF3\n\n")
            << QStringList{u"from=a@x.example"_s, u"subject=דחוף"_s};
        QTest::newRow("ISO-8859-8-I, as some clients label it")
            << QByteArray("Subject: =?ISO-8859-8-I?Q?=F9=EC=E5=ED?=\n\n")
            << QStringList{u"subject=שלום"_s};
        QTest::newRow("comments, a group and a reply to two mails")
            << QByteArray(
                   "In-Reply-To: <p1@x> (Moshe's mail) <p2@x>\n"
                   "From: (the office) Office@X.example\n"
                   "To: team: A@x.example, \"B, C\" <b@y.example>;, d@z.example\n\n")
            << QStringList{u"in-reply-to=p1@x"_s, u"from=office@x.example"_s,
                           u"to=a@x.example b@y.example d@z.example"_s};
        QTest::newRow("an mbox line before the headers")
            << QByteArray("From - Tue Dec  1 10:00:00 2026\nMessage-ID: <m@x>\n\n")
            << QStringList{u"id=m@x"_s};
        QTest::newRow("broken From, Date and encoded word")
            << QByteArray(
                   "Message-ID: bare@x\nFrom: <<>>\nTo: undisclosed-recipients:;\n"
                   "Date: yesterday\nSubject: =?utf-8?B?####?= ok\n\n")
            << QStringList{u"id=bare@x"_s, u"subject=ok"_s};
        QTest::newRow("ids left open")
            << QByteArray("Message-ID: <open@x\nIn-Reply-To: <a@x\nReferences: <r1@x> <r2@x\n\n")
            << QStringList{u"id=open@x"_s, u"in-reply-to=a@x"_s, u"references=r1@x r2@x"_s};
        QTest::newRow("a header without a body or a line end")
            << QByteArray("Subject: only this") << QStringList{u"subject=only this"_s};
    }

    void emlHeaders() {
        QFETCH(QByteArray, bytes);
        const QString path = dir_.filePath(u"headers.eml"_s);
        QVERIFY(test::WriteFile(path, bytes));

        const auto mail = ReadMailIdentity(path);
        QVERIFY(mail);
        QTEST(HeaderFields(*mail), "fields");
    }

    // The .msg facts from their MAPI properties, whatever the strings are stored in; an Exchange
    // sender without an SMTP address is no sender this program can match.
    void msgFields_data() {
        QTest::addColumn<bool>("unicode");
        QTest::addColumn<quint32>("codePage");
        QTest::addColumn<bool>("exchangeSender");
        QTest::addColumn<QString>("from");
        QTest::newRow("Unicode") << true << 0u << false << u"moshe.cohen@example.com"_s;
        QTest::newRow("8-bit, windows-1255")
            << false << 1255u << false << u"moshe.cohen@example.com"_s;
        QTest::newRow("8-bit, UTF-8") << false << 65001u << false << u"moshe.cohen@example.com"_s;
        QTest::newRow("Exchange sender") << true << 0u << true << QString();
    }

    void msgFields() {
        QFETCH(bool, unicode);
        QFETCH(quint32, codePage);
        QFETCH(bool, exchangeSender);
        MailFacts facts = HebrewReply();
        // Named .eml: the reader goes by what is inside.
        const QString path = dir_.filePath(u"outlook.eml"_s);
        QString error;
        QVERIFY2(WriteMsg(facts, {unicode, codePage, exchangeSender}, path, &error),
                 qPrintable(error));

        const auto mail = ReadMailIdentity(path);
        QVERIFY(mail);
        CompareWithHebrewReply(*mail, facts);
        QCOMPARE(mail->conversationTopic, facts.conversationTopic);
        QCOMPARE(mail->conversationIndex, facts.conversationIndex);
        QTEST(mail->from, "from");
    }

    // What is no mail reads as nothing, whatever it is named.
    void notAMail_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QString msg = dir_.filePath(u"whole.msg"_s);
        const QString empty = dir_.filePath(u"empty-message.msg"_s);
        QString error;
        QVERIFY(WriteMsg(HebrewReply(), {}, msg, &error) &&
                WriteMsg(MailFacts{}, {}, empty, &error));
        const QByteArray full = test::ReadFile(msg).toLatin1();

        QTest::newRow("PDF") << QByteArray(
            "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\n");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("a letter without headers")
            << (u"שלום רב,\nמצורף החוזה: נא לחתום.\n"_s).toUtf8();
        QTest::newRow("compound file header only") << full.left(512);
        QTest::newRow("compound file cut in half") << full.left(full.size() / 2);
        QTest::newRow("compound file without a mail's properties")
            << test::ReadFile(empty).toLatin1();
    }

    void notAMail() {
        QFETCH(QByteArray, bytes);
        const QString path = dir_.filePath(u"not-a-mail.msg"_s);
        QVERIFY(test::WriteFile(path, bytes));
        QVERIFY(!ReadMailIdentity(path));
    }

    // The corpus the suggestions are measured on: every mail reads back, a reply is tied to an
    // earlier mail of the same client and case as the mail clients tie it, a stranger's address
    // was never seen before, and the same draw gives the same corpus.
    void corpusConversations() {
        const QString folder = dir_.filePath(u"corpus"_s);
        const test::Ran ran = test::Run(
            QStringLiteral(ZV_MAIL_CORPUS_PROGRAM),
            {u"corpus"_s, u"--out"_s, folder, u"--count"_s, u"150"_s, u"--draw"_s, u"7"_s});
        QVERIFY2(ran.code == 0, qPrintable(ran.err));
        QFile manifest(QDir(folder).filePath(QString::fromLatin1(kManifestName)));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(manifest.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), u"file\tkind\tclient\tcase\torder"_s);

        struct Seen {
            QString target;
            QString id;
            QByteArray index;
        };
        QList<Seen> seen;
        QSet<QString> addresses;
        QMap<QString, int> kinds;
        for (const QString& line : lines.mid(1)) {
            const QStringList f = line.split(u'\t');
            QCOMPARE(f.size(), 5);
            const QString target = f[2] + u'/' + f[3];
            const auto mail = ReadMailIdentity(QDir(folder).filePath(f[0]));
            QVERIFY2(mail, qPrintable(f[0]));
            QVERIFY2(!mail->messageId.isEmpty() && !mail->subject.isEmpty(), qPrintable(f[0]));
            QStringList people = mail->to + QStringList{mail->from};
            people.removeIf(
                [](const QString& a) { return a.isEmpty() || a.endsWith(u"@law-office.example"); });
            QCOMPARE(people.size(), 1);
            ++kinds[f[1]];
            if (f[1] == u"reply") {
                const bool tied = std::any_of(seen.begin(), seen.end(), [&](const Seen& s) {
                    return s.target == target &&
                           (s.id == mail->inReplyTo || mail->references.contains(s.id) ||
                            (!mail->conversationIndex.isEmpty() &&
                             mail->conversationIndex.startsWith(s.index.left(22))));
                });
                QVERIFY2(tied, qPrintable(f[0]));
            } else {
                QVERIFY2(mail->inReplyTo.isEmpty() && mail->references.isEmpty(), qPrintable(f[0]));
                QCOMPARE(addresses.contains(people.first()), f[1] == u"known");
            }
            addresses.insert(people.first());
            seen.append({target, mail->messageId, mail->conversationIndex});
        }
        QCOMPARE(seen.size(), 150);
        QVERIFY(kinds[u"reply"_s] > 50 && kinds[u"known"_s] > 10 && kinds[u"stranger"_s] > 10);

        const QString again = dir_.filePath(u"again"_s);
        QString error;
        QVERIFY(WriteCorpus({again, 150, 7}, &error));
        const test::Ran same = test::Run(u"diff"_s, {u"-r"_s, u"-q"_s, folder, again});
        QVERIFY2(same.code == 0, qPrintable(same.out));
        const QString other = dir_.filePath(u"other"_s);
        QVERIFY(WriteCorpus({other, 150, 8}, &error));
        QVERIFY(test::ReadFile(QDir(other).filePath(u"manifest.tsv"_s)) !=
                test::ReadFile(QDir(folder).filePath(u"manifest.tsv"_s)));
    }
};

QTEST_MAIN(TestMailIdentity)
#include "test_mail_identity.moc"
