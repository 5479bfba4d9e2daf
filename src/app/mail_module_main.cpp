// The mail readers' module: the readers themselves, behind one entry.
#include <QtGlobal>
#include <optional>
#include <utility>

#include "app/mail_module.h"

extern "C" Q_DECL_EXPORT bool zv_read_mail_identity(const QString& path, zv::MailIdentity& mail) {
    std::optional<zv::MailIdentity> read = zv::ReadMailIdentity(path);
    if (!read) {
        return false;
    }
    mail = std::move(*read);
    return true;
}
