#pragma once
// The two readers behind ReadMailIdentity, on the bytes of a file, and what they share.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

#include "mail/mail_identity.h"

namespace zv {

// The start of every OLE2 compound file.
inline constexpr QByteArrayView kOle2Signature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};

// An RFC 5322 header block (what follows it may be left out); nothing when the text does not
// begin as a mail's headers do.
std::optional<MailIdentity> ReadEmlIdentity(QByteArrayView bytes);
// An .msg compound file; nothing when it is no compound file or has no message properties.
std::optional<MailIdentity> ReadMsgIdentity(QByteArrayView bytes);

// Whether a reader found anything of a mail at all.
bool HasAnyField(const MailIdentity& mail);

// GMime and libgsf, once for the process, before either reader uses them.
void InitMailLibraries();

// The message ids in a Message-ID, In-Reply-To or References value, without the angle
// brackets, in their order.
QStringList MessageIds(const QByteArray& value);
// An SMTP address as the fields hold it: trimmed, lower case; empty when it has no "@".
QString SmtpAddress(const QString& address);

}  // namespace zv
