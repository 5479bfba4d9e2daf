#pragma once
// What both mail readers give holds its own shape, whatever the input was.

#include "fuzz_support.h"
#include "mail/mail_identity.h"

namespace zv::fuzz {

inline void CheckMailShape(const MailIdentity& mail) {
    for (const QString& id : QStringList{mail.messageId, mail.inReplyTo} + mail.references) {
        if (id.startsWith(u'<') || id.endsWith(u'>')) {
            Fail("message ids come without angle brackets", id);
        }
    }
    for (const QString& address : QStringList{mail.from} + mail.to + mail.cc) {
        if (address != address.toLower() || (!address.isEmpty() && !address.contains(u'@'))) {
            Fail("addresses are lower case and have an @", address);
        }
    }
    if (mail.date.isValid() && mail.date.timeSpec() != Qt::UTC) {
        Fail("dates are UTC", mail.date.toString());
    }
}

}  // namespace zv::fuzz
