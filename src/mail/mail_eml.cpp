#include <gmime/gmime.h>

#include <QRegularExpression>
#include <memory>

#include "mail/gobject_ptr.h"
#include "mail/mail_readers.h"

namespace zv {

namespace {

struct ParserOptionsDeleter {
    void operator()(GMimeParserOptions* options) const { g_mime_parser_options_free(options); }
};

// A header's field name (printable ASCII but the colon) followed by its colon.
bool StartsWithHeaderField(QByteArrayView line) {
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) {
        return false;
    }
    for (const char c : line.first(colon)) {
        if (c < 33 || c > 126) {
            return false;
        }
    }
    return true;
}

// The header block: up to the first empty line, or all of it.
QByteArrayView HeaderBlock(QByteArrayView bytes) {
    for (qsizetype at = bytes.indexOf('\n'); at >= 0; at = bytes.indexOf('\n', at + 1)) {
        const QByteArrayView rest = bytes.sliced(at + 1);
        if (rest.startsWith("\n") || rest.startsWith("\r\n")) {
            return bytes.first(at + 1);
        }
    }
    return bytes;
}

// GMime 3.2.13 (Debian 12) loses what follows a base64 encoded word that ends in padding when
// the next word has the same charset, as clients write a long Hebrew subject. Such a run is
// given to it as one word: the bytes of all, which also mends a character split between two.
QByteArray MergeBase64Words(const QByteArray& block) {
    // Words of one charset with only folding white space between them.
    static const QRegularExpression run(QStringLiteral(
        R"(=\?([^?\s]+)\?[Bb]\?[A-Za-z0-9+/=]*\?=(?:(?:[ \t]|\r?\n[ \t])+=\?\1\?[Bb]\?[A-Za-z0-9+/=]*\?=)+)"));
    static const QRegularExpression word(QStringLiteral(R"(\?[Bb]\?([A-Za-z0-9+/=]*)\?=)"));
    const QString text = QString::fromLatin1(block);
    QString merged;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : run.globalMatch(text)) {
        QByteArray bytes;
        for (const QRegularExpressionMatch& part : word.globalMatch(match.captured(0))) {
            bytes += QByteArray::fromBase64(part.captured(1).toLatin1());
        }
        merged += text.mid(done, match.capturedStart() - done) + QStringLiteral("=?") +
                  match.captured(1) + QStringLiteral("?B?") +
                  QString::fromLatin1(bytes.toBase64()) + QStringLiteral("?=");
        done = match.capturedEnd();
    }
    return (merged + text.mid(done)).toLatin1();
}

void AddMailboxes(InternetAddressList* list, QStringList& out) {
    const int count = list == nullptr ? 0 : internet_address_list_length(list);
    for (int i = 0; i < count; ++i) {
        InternetAddress* address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_GROUP(address)) {
            AddMailboxes(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), out);
        } else if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
            const QString smtp = SmtpAddress(QString::fromUtf8(
                internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address))));
            if (!smtp.isEmpty() && !out.contains(smtp)) {
                out << smtp;
            }
        }
    }
}

QByteArray Header(GMimeMessage* message, const char* name) {
    return QByteArray(g_mime_object_get_header(GMIME_OBJECT(message), name));
}

}  // namespace

std::optional<MailIdentity> ReadEmlIdentity(QByteArrayView bytes) {
    // An mbox "From " line before the headers, as some clients save a mail.
    if (bytes.startsWith("From ")) {
        const qsizetype end = bytes.indexOf('\n');
        bytes = end < 0 ? QByteArrayView() : bytes.sliced(end + 1);
    }
    const qsizetype lineEnd = bytes.indexOf('\n');
    if (!StartsWithHeaderField(lineEnd < 0 ? bytes : bytes.first(lineEnd))) {
        return std::nullopt;
    }
    InitMailLibraries();
    // The block without its body and a blank line after it, so GMime reads headers only.
    QByteArray block = MergeBase64Words(HeaderBlock(bytes).toByteArray());
    block.append("\n\n");
    GObjectPtr<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(block.constData(), size_t(block.size())));
    GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    const std::unique_ptr<GMimeParserOptions, ParserOptionsDeleter> options(
        g_mime_parser_options_new());
    // Hebrew written raw into a header, undeclared: UTF-8 when it is, else the Hebrew code page.
    const char* fallback[] = {"UTF-8", "windows-1255", nullptr};
    g_mime_parser_options_set_fallback_charsets(options.get(), fallback);
    g_mime_parser_options_set_rfc2047_compliance_mode(options.get(), GMIME_RFC_COMPLIANCE_LOOSE);
    g_mime_parser_options_set_address_compliance_mode(options.get(), GMIME_RFC_COMPLIANCE_LOOSE);
    GObjectPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options.get()));
    if (!message) {
        return std::nullopt;
    }

    MailIdentity mail;
    // GMime keeps a broken id as written; what it holds of angle brackets goes.
    if (const char* id = g_mime_message_get_message_id(message.get())) {
        mail.messageId = QString::fromUtf8(id).remove(u'<').remove(u'>').trimmed();
    }
    const QStringList replyTo = MessageIds(Header(message.get(), "In-Reply-To"));
    if (!replyTo.isEmpty()) {
        mail.inReplyTo = replyTo.first();
    }
    mail.references = MessageIds(Header(message.get(), "References"));
    QStringList from;
    AddMailboxes(g_mime_message_get_from(message.get()), from);
    if (!from.isEmpty()) {
        mail.from = from.first();
    }
    AddMailboxes(g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_TO), mail.to);
    AddMailboxes(g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_CC), mail.cc);
    mail.subject = QString::fromUtf8(g_mime_message_get_subject(message.get())).trimmed();
    if (GDateTime* date = g_mime_message_get_date(message.get())) {
        mail.date = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date), Qt::UTC);
    }

    return HasAnyField(mail) ? std::optional(mail) : std::nullopt;
}

}  // namespace zv
