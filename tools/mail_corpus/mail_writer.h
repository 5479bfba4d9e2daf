#pragma once
// Writes a mail from given facts, as a client would: an .eml with its headers in RFC 2047
// encoded words of a chosen charset, or an Outlook .msg compound file (libgsf's OLE2 writer).

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zv {

struct Correspondent {
    QString name;  // may be empty
    QString address;
};

struct MailFacts {
    QString messageId;  // without the angle brackets; empty: no header
    QString inReplyTo;
    QStringList references;
    QByteArray conversationIndex;  // .msg only
    QString conversationTopic;     // .msg only
    Correspondent from;
    QList<Correspondent> to;
    QList<Correspondent> cc;
    QString subject;
    QDateTime date;  // invalid: no date
};

// How an .eml spells its non-ASCII header text.
struct EmlForm {
    QByteArray charset = "UTF-8";  // UTF-8, windows-1255 or ISO-8859-8
    char encoding = 'B';           // B (base64) or Q (quoted-printable)
    bool fold = false;             // long headers over several lines
};

// How an .msg holds its strings and its sender.
struct MsgForm {
    bool unicode = true;  // UTF-16 strings, else 8-bit in codePage
    quint32 codePage = 1255;
    bool exchangeSender = false;  // the sender by an Exchange address only, without SMTP
};

QByteArray EmlBytes(const MailFacts& mail, const EmlForm& form);
// False, with the reason in *error, when the file cannot be written.
bool WriteMsg(const MailFacts& mail, const MsgForm& form, const QString& path, QString* error);

// The conversation index Outlook starts a conversation with (22 bytes), and a reply's: the
// parent's and 5 bytes more.
QByteArray NewConversationIndex(const QDateTime& start, quint64 unique);
QByteArray ReplyConversationIndex(const QByteArray& parent, quint32 delta);

}  // namespace zv
