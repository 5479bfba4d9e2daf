#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv {

// What identifies a mail and its conversation, read from an .eml or an .msg file. A header
// that is missing or cannot be read is an empty field, never an error.
struct MailIdentity {
    QString messageId;             // without the angle brackets
    QString inReplyTo;             // without the angle brackets
    QStringList references;        // without the angle brackets, oldest first
    QByteArray conversationIndex;  // the .msg conversation index; empty for .eml
    QString conversationTopic;     // the .msg conversation topic; empty for .eml
    QString from;                  // SMTP address, lower case
    QStringList to;                // SMTP addresses, lower case
    QStringList cc;                // SMTP addresses, lower case
    QString subject;               // decoded
    QDateTime date;                // UTC; invalid when absent
};

// The identity of the mail in the file, by its content (MIME or an OLE2 compound file);
// nothing when the file is no mail this program can read.
std::optional<MailIdentity> ReadMailIdentity(const QString& path);

}  // namespace zv
