// Where GMime and libgsf are not to be had (the Windows cross build) no mail is read, and so
// the dialog proposes nothing from mails there.
#include "mail/mail_identity.h"

namespace zv {

std::optional<MailIdentity> ReadMailIdentity(const QString&) {
    return std::nullopt;
}

}  // namespace zv
