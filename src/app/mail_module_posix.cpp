// ReadMailIdentity for the program and its windows: through the mail readers' module beside
// the program. Linked as an object, this definition is the one the program takes, so the
// readers of the mail library are never linked in (and with them none of their libraries).
#include <cstdio>
#include <mutex>

#include "app/mail_module.h"
#include "app/posix_module.h"
#include "app/program_folder.h"

namespace zv {

std::optional<MailIdentity> ReadMailIdentity(const QString& path) {
    using Entry = decltype(&zv_read_mail_identity);
    static Entry entry = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        const std::filesystem::path module = BesideProgram(ZV_MAIL_MODULE);
        // Left loaded: GLib's types, once registered, live until the process ends.
        std::string why;
        entry = reinterpret_cast<Entry>(ModuleEntry(module, kMailEntryName, why));
        if (!entry) {
            // The document is still filed; only what identifies a mail goes unread.
            std::fprintf(stderr, "zorvane-filer: cannot load its mail readers: %s\n", why.c_str());
        }
    });
    MailIdentity mail;
    if (!entry || !entry(path, mail)) {
        return std::nullopt;
    }
    return mail;
}

}  // namespace zv
