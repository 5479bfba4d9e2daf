#include "mail_corpus/mail_writer.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <QtEndian>
#include <mutex>

#include "mail/msg_format.h"
#include "util/hebrew_text.h"

namespace zv {

namespace {

using namespace msg;

// RFC 2047: an encoded word is at most 75 characters.
constexpr qsizetype kEncodedWordLimit = 75;
QByteArray Encode(const QString& text, const QByteArray& charset) {
    if (charset.compare("windows-1255", Qt::CaseInsensitive) == 0) {
        return EncodeWindows1255(text);
    }
    if (charset.compare("UTF-8", Qt::CaseInsensitive) == 0) {
        return text.toUtf8();
    }
    const QByteArray utf8 = text.toUtf8();
    gsize written = 0;
    gchar* converted = g_convert_with_fallback(utf8.constData(), utf8.size(), charset.constData(),
                                               "UTF-8", "?", nullptr, &written, nullptr);
    const QByteArray bytes(converted, qsizetype(written));
    g_free(converted);
    return bytes;
}

QByteArray EncodedWord(const QString& text, const EmlForm& form) {
    const QByteArray bytes = Encode(text, form.charset);
    QByteArray body;
    if (form.encoding == 'B') {
        body = bytes.toBase64();
    } else {
        for (const char c : bytes) {
            const auto u = static_cast<unsigned char>(c);
            if (u == ' ') {
                body += '_';
            } else if (u > 126 || u < 33 || c == '=' || c == '?' || c == '_') {
                body += '=' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
            } else {
                body += c;
            }
        }
    }
    return "=?" + form.charset + '?' + form.encoding + '?' + body + "?=";
}

bool IsAscii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 126) {
            return false;
        }
    }
    return true;
}

// Header text: as it is when ASCII, else encoded words short enough for the limit, split on
// characters (never inside one) and joined by folding white space.
QByteArray HeaderText(const QString& text, const EmlForm& form) {
    if (IsAscii(text)) {
        return text.toLatin1();
    }
    QList<QByteArray> words;
    QString piece;
    for (const QChar c : text) {
        if (!piece.isEmpty() && EncodedWord(piece + c, form).size() > kEncodedWordLimit) {
            words << EncodedWord(piece, form);
            piece.clear();
        }
        piece += c;
    }
    if (!piece.isEmpty()) {
        words << EncodedWord(piece, form);
    }
    return words.join(form.fold ? "\r\n " : " ");
}

QByteArray AddressText(const Correspondent& who, const EmlForm& form) {
    if (who.name.isEmpty()) {
        return who.address.toLatin1();
    }
    const QByteArray name = IsAscii(who.name) ? '"' + who.name.toLatin1().replace('"', "\\\"") + '"'
                                              : HeaderText(who.name, form);
    return name + " <" + who.address.toLatin1() + '>';
}

QByteArray AddressList(const QList<Correspondent>& list, const EmlForm& form) {
    QList<QByteArray> parts;
    for (const Correspondent& who : list) {
        parts << AddressText(who, form);
    }
    return parts.join(form.fold ? ",\r\n " : ", ");
}

QByteArray Bracketed(const QString& id) {
    return '<' + id.toLatin1() + '>';
}

// Readable and writable, as Outlook marks what it writes.
constexpr quint32 kPropertyFlags = 6;

// One storage of an .msg: its variable-size properties become streams, every property an
// entry of its properties stream.
class MsgStorage {
  public:
    MsgStorage(GsfOutfile* storage, const MsgForm& form) : storage_(storage), form_(form) {}

    void String(quint16 id, const QString& text) {
        if (text.isEmpty()) {
            return;
        }
        if (form_.unicode) {
            Variable(id, kTypeUnicode,
                     QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2), 2);
        } else {
            const QByteArray bytes =
                form_.codePage == 1255 ? EncodeWindows1255(text) : text.toUtf8();
            Variable(id, kTypeString8, bytes, 1);
        }
    }
    void Binary(quint16 id, const QByteArray& bytes) {
        if (!bytes.isEmpty()) {
            Variable(id, kTypeBinary, bytes, 0);
        }
    }
    void Long(quint16 id, quint32 value) {
        QByteArray bytes(8, '\0');
        qToLittleEndian(value, bytes.data());
        Entry(id, kTypeLong, bytes);
    }
    void Time(quint16 id, const QDateTime& time) {
        if (!time.isValid()) {
            return;
        }
        QByteArray bytes(8, '\0');
        qToLittleEndian<qint64>(time.toMSecsSinceEpoch() * 10000 + kFileTimeToUnix, bytes.data());
        Entry(id, kTypeTime, bytes);
    }
    // The properties stream, after a header of headerSize bytes.
    void Finish(const QByteArray& header) {
        Stream(QString::fromLatin1(kPropertiesStream), header + entries_);
    }
    void Stream(const QString& name, const QByteArray& bytes) {
        GsfOutput* out = gsf_outfile_new_child(storage_, name.toLatin1().constData(), FALSE);
        gsf_output_write(out, size_t(bytes.size()), reinterpret_cast<const guint8*>(bytes.data()));
        gsf_output_close(out);
        g_object_unref(out);
    }

  private:
    // A stream without its terminator; the entry counts it, as the format has it.
    void Variable(quint16 id, quint16 type, const QByteArray& bytes, int terminator) {
        Stream(QStringLiteral("__substg1.0_") + QStringLiteral("%1%2")
                                                    .arg(id, 4, 16, QChar(u'0'))
                                                    .arg(type, 4, 16, QChar(u'0'))
                                                    .toUpper(),
               bytes);
        QByteArray value(8, '\0');
        qToLittleEndian(quint32(bytes.size() + terminator), value.data());
        Entry(id, type, value);
    }
    void Entry(quint16 id, quint16 type, const QByteArray& value) {
        QByteArray entry(8, '\0');
        qToLittleEndian(quint32(id) << 16 | type, entry.data());
        qToLittleEndian(kPropertyFlags, entry.data() + 4);
        entries_ += entry + value;
    }

    GsfOutfile* storage_;
    MsgForm form_;
    QByteArray entries_;
};

QByteArray TopHeader(quint32 recipients) {
    QByteArray header(32, '\0');
    qToLittleEndian(recipients, header.data() + 8);  // the next recipient's number
    qToLittleEndian(recipients, header.data() + 16);
    return header;
}

}  // namespace

QByteArray EmlBytes(const MailFacts& mail, const EmlForm& form) {
    QByteArray out;
    const auto header = [&out](const char* name, const QByteArray& value) {
        if (!value.isEmpty()) {
            out += QByteArray(name) + ": " + value + "\r\n";
        }
    };
    if (!mail.messageId.isEmpty()) {
        header("Message-ID", Bracketed(mail.messageId));
    }
    if (!mail.inReplyTo.isEmpty()) {
        header("In-Reply-To", Bracketed(mail.inReplyTo));
    }
    QList<QByteArray> references;
    for (const QString& id : mail.references) {
        references << Bracketed(id);
    }
    header("References", references.join(form.fold ? "\r\n " : " "));
    if (!mail.from.address.isEmpty()) {
        header("From", AddressText(mail.from, form));
    }
    header("To", AddressList(mail.to, form));
    header("Cc", AddressList(mail.cc, form));
    header("Subject", HeaderText(mail.subject, form));
    if (mail.date.isValid()) {
        header("Date", mail.date.toUTC().toString(Qt::RFC2822Date).toLatin1());
    }
    out +=
        "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
        "Content-Transfer-Encoding: 8bit\r\n\r\n";
    out += mail.subject.toUtf8() + "\r\n";
    return out;
}

bool WriteMsg(const MailFacts& mail, const MsgForm& form, const QString& path, QString* error) {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
    GError* gerror = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(path.toLocal8Bit().constData(), &gerror);
    if (sink == nullptr) {
        *error = QString::fromUtf8(gerror != nullptr ? gerror->message : "cannot write");
        g_clear_error(&gerror);
        return false;
    }
    GsfOutfile* root = gsf_outfile_msole_new(sink);
    // The class of a message object, as Outlook marks the root of an .msg.
    static const guint8 kMessageClassId[16] = {0x0B, 0x0D, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                               0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(root), kMessageClassId);

    MsgStorage top(root, form);
    top.String(kMessageClass, QStringLiteral("IPM.Note"));
    top.String(kSubject, mail.subject);
    top.String(kConversationTopic, mail.conversationTopic);
    top.Binary(kConversationIndex, mail.conversationIndex);
    if (!mail.messageId.isEmpty()) {
        top.String(kInternetMessageId, QString::fromLatin1(Bracketed(mail.messageId)));
    }
    if (!mail.inReplyTo.isEmpty()) {
        top.String(kInReplyToId, QString::fromLatin1(Bracketed(mail.inReplyTo)));
    }
    QStringList references;
    for (const QString& id : mail.references) {
        references << QString::fromLatin1(Bracketed(id));
    }
    top.String(kInternetReferences, references.join(u' '));
    top.String(kSenderName, mail.from.name);
    if (form.exchangeSender) {
        top.String(kSenderAddressType, QStringLiteral("EX"));
        top.String(kSenderEmailAddress,
                   QStringLiteral("/O=EXCHANGELABS/OU=EXCHANGE ADMINISTRATIVE GROUP/CN=RECIPIENTS/"
                                  "CN=") +
                       mail.from.address.section(u'@', 0, 0).toUpper());
    } else if (!mail.from.address.isEmpty()) {
        top.String(kSenderAddressType, QStringLiteral("SMTP"));
        top.String(kSenderEmailAddress, mail.from.address);
        top.String(kSenderSmtpAddress, mail.from.address);
    }
    top.Time(kClientSubmitTime, mail.date);
    top.Time(kDeliveryTime, mail.date);
    if (!form.unicode) {
        top.Long(kMessageCodepage, form.codePage);
    }

    quint32 number = 0;
    for (const auto& [list, type] :
         {std::pair{&mail.to, kRecipientTo}, std::pair{&mail.cc, kRecipientCc}}) {
        for (const Correspondent& who : *list) {
            const QString name = QString::fromLatin1(kRecipientPrefix) +
                                 QStringLiteral("%1").arg(number++, 8, 16, QChar(u'0')).toUpper();
            GsfOutput* child = gsf_outfile_new_child(root, name.toLatin1().constData(), TRUE);
            MsgStorage recipient(GSF_OUTFILE(child), form);
            recipient.Long(kRecipientType, type);
            recipient.String(kDisplayName, who.name.isEmpty() ? who.address : who.name);
            recipient.String(kAddressType, QStringLiteral("SMTP"));
            recipient.String(kEmailAddress, who.address);
            recipient.String(kSmtpAddress, who.address);
            recipient.Finish(QByteArray(8, '\0'));
            gsf_output_close(child);
            g_object_unref(child);
        }
    }
    // The named-property map, empty: Outlook writes it into every message.
    GsfOutput* names = gsf_outfile_new_child(root, "__nameid_version1.0", TRUE);
    MsgStorage nameMap(GSF_OUTFILE(names), form);
    for (const char* stream :
         {"__substg1.0_00020102", "__substg1.0_00030102", "__substg1.0_00040102"}) {
        nameMap.Stream(QString::fromLatin1(stream), QByteArray());
    }
    gsf_output_close(names);
    g_object_unref(names);
    top.Finish(TopHeader(number));

    // Closing the compound file writes its directory and closes the file under it.
    const bool closed = gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    g_object_unref(sink);
    if (!closed) {
        *error = QStringLiteral("cannot write %1").arg(path);
    }
    return closed;
}

QByteArray NewConversationIndex(const QDateTime& start, quint64 unique) {
    QByteArray index(22, '\0');
    index[0] = 0x01;
    // The 5 high bytes of the start's FILETIME, big-endian.
    const quint64 ticks = quint64(start.toMSecsSinceEpoch() * 10000 + kFileTimeToUnix);
    for (int i = 0; i < 5; ++i) {
        index[1 + i] = char(ticks >> (56 - 8 * i));
    }
    // A GUID of the conversation, from two mixes of the number given.
    const quint64 low = unique * 0x9E3779B97F4A7C15ULL;
    const quint64 high = (unique + 1) * 0xC2B2AE3D27D4EB4FULL;
    for (int i = 0; i < 8; ++i) {
        index[6 + i] = char(low >> (8 * i));
        index[14 + i] = char(high >> (8 * i));
    }
    return index;
}

QByteArray ReplyConversationIndex(const QByteArray& parent, quint32 delta) {
    QByteArray child(5, '\0');
    qToBigEndian(delta, child.data());
    child[4] = char(delta * 131 + parent.size());
    return parent + child;
}

}  // namespace zv
