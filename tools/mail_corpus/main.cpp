// zorvane-mail-corpus: writes one mail (.eml or .msg) from given facts, or a corpus of mails
// in conversations with its manifest.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>

#include "mail_corpus/corpus.h"
#include "mail_corpus/mail_writer.h"

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "zorvane-mail-corpus: %s\n", qPrintable(message));
    return 2;
}

// "Name <address>" or a bare address.
zv::Correspondent ParseCorrespondent(const QString& text) {
    static const QRegularExpression named(QStringLiteral("^\\s*(.*?)\\s*<([^>]*)>\\s*$"));
    const QRegularExpressionMatch match = named.match(text);
    if (match.hasMatch()) {
        return {match.captured(1), match.captured(2)};
    }
    return {QString(), text.trimmed()};
}

QList<zv::Correspondent> ParseList(const QStringList& values) {
    QList<zv::Correspondent> list;
    for (const QString& value : values) {
        list << ParseCorrespondent(value);
    }
    return list;
}

int WriteOneMail(const QCommandLineParser& parser, const QString& out) {
    zv::MailFacts mail;
    mail.messageId = parser.value(QStringLiteral("message-id"));
    mail.inReplyTo = parser.value(QStringLiteral("in-reply-to"));
    mail.references = parser.value(QStringLiteral("references")).split(u' ', Qt::SkipEmptyParts);
    mail.conversationIndex =
        QByteArray::fromHex(parser.value(QStringLiteral("conversation-index")).toLatin1());
    mail.conversationTopic = parser.value(QStringLiteral("topic"));
    mail.from = ParseCorrespondent(parser.value(QStringLiteral("from")));
    mail.to = ParseList(parser.values(QStringLiteral("to")));
    mail.cc = ParseList(parser.values(QStringLiteral("cc")));
    mail.subject = parser.value(QStringLiteral("subject"));
    if (parser.isSet(QStringLiteral("date"))) {
        mail.date = QDateTime::fromString(parser.value(QStringLiteral("date")), Qt::ISODate);
        if (!mail.date.isValid()) {
            return Fail(QStringLiteral("--date: not an ISO 8601 date and time"));
        }
    }
    const QString format = parser.isSet(QStringLiteral("format"))
                               ? parser.value(QStringLiteral("format"))
                               : out.section(u'.', -1).toLower();
    QString error;
    if (format == u"msg") {
        zv::MsgForm form;
        if (parser.isSet(QStringLiteral("code-page"))) {
            form.unicode = false;
            form.codePage = parser.value(QStringLiteral("code-page")).toUInt();
        }
        form.exchangeSender = parser.isSet(QStringLiteral("exchange-sender"));
        return zv::WriteMsg(mail, form, out, &error) ? 0 : Fail(error);
    }
    if (format != u"eml") {
        return Fail(QStringLiteral("--format: eml or msg"));
    }
    zv::EmlForm form;
    form.charset = parser.value(QStringLiteral("charset")).toLatin1();
    form.encoding = parser.value(QStringLiteral("encoding")).toUpper() == u"Q" ? 'Q' : 'B';
    form.fold = parser.isSet(QStringLiteral("fold"));
    QFile file(out);
    const QByteArray bytes = zv::EmlBytes(mail, form);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return Fail(QStringLiteral("cannot write %1").arg(out));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes a mail from given facts (mail), or a corpus of mails in conversations over the "
        "sample installation's clients and cases with its manifest.tsv (corpus)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("what"), QStringLiteral("mail or corpus"));
    parser.addOptions({
        {QStringLiteral("out"), QStringLiteral("the mail's file, or the corpus's folder"),
         QStringLiteral("path")},
        {QStringLiteral("count"), QStringLiteral("corpus: how many mails (300)"),
         QStringLiteral("N"), QStringLiteral("300")},
        {QStringLiteral("draw"),
         QStringLiteral("corpus: which corpus; the same N, the same mails (1)"),
         QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("format"), QStringLiteral("eml or msg (by the file's extension)"),
         QStringLiteral("format")},
        {QStringLiteral("message-id"), QStringLiteral("without angle brackets"),
         QStringLiteral("id")},
        {QStringLiteral("in-reply-to"), QStringLiteral("without angle brackets"),
         QStringLiteral("id")},
        {QStringLiteral("references"), QStringLiteral("ids, space-separated"),
         QStringLiteral("ids")},
        {QStringLiteral("from"), QStringLiteral("\"Name <address>\" or an address"),
         QStringLiteral("who")},
        {QStringLiteral("to"), QStringLiteral("a recipient (repeatable)"), QStringLiteral("who")},
        {QStringLiteral("cc"), QStringLiteral("a copy recipient (repeatable)"),
         QStringLiteral("who")},
        {QStringLiteral("subject"), QStringLiteral("the subject"), QStringLiteral("text")},
        {QStringLiteral("date"), QStringLiteral("ISO 8601, e.g. 2026-12-03T09:15:00Z"),
         QStringLiteral("date")},
        {QStringLiteral("charset"), QStringLiteral("eml: UTF-8, windows-1255 or ISO-8859-8"),
         QStringLiteral("charset"), QStringLiteral("UTF-8")},
        {QStringLiteral("encoding"), QStringLiteral("eml: B or Q"), QStringLiteral("B|Q"),
         QStringLiteral("B")},
        {QStringLiteral("fold"), QStringLiteral("eml: long headers over several lines")},
        {QStringLiteral("code-page"), QStringLiteral("msg: 8-bit strings in this code page"),
         QStringLiteral("N")},
        {QStringLiteral("exchange-sender"),
         QStringLiteral("msg: the sender by an Exchange address only")},
        {QStringLiteral("conversation-index"), QStringLiteral("msg: in hex"),
         QStringLiteral("hex")},
        {QStringLiteral("topic"), QStringLiteral("msg: the conversation topic"),
         QStringLiteral("text")},
    });
    parser.process(app);
    const QStringList what = parser.positionalArguments();
    const QString out = parser.value(QStringLiteral("out"));
    if (what.size() != 1 || out.isEmpty()) {
        return Fail(QStringLiteral("usage: zorvane-mail-corpus mail|corpus --out PATH [options]"));
    }
    if (what.first() == u"mail") {
        return WriteOneMail(parser, out);
    }
    if (what.first() != u"corpus") {
        return Fail(QStringLiteral("mail or corpus, not %1").arg(what.first()));
    }
    zv::CorpusOptions options;
    options.folder = out;
    bool countOk = false;
    bool drawOk = false;
    options.count = parser.value(QStringLiteral("count")).toInt(&countOk);
    options.draw = parser.value(QStringLiteral("draw")).toUInt(&drawOk);
    if (!countOk || options.count < 1 || !drawOk) {
        return Fail(QStringLiteral("--count and --draw take whole numbers, --count from 1"));
    }
    QString error;
    return zv::WriteCorpus(options, &error) ? 0 : Fail(error);
}
