#include "mail/mail_identity.h"

#include <gmime/gmime.h>
#include <gsf/gsf-utils.h>

#include <QFile>
#include <mutex>

#include "mail/mail_readers.h"

namespace zv {

namespace {

// Only the header block of an .eml file is read: a mail's size is in its attachments.
constexpr qint64 kEmlHeaderLimit = 1 << 20;

}  // namespace

void InitMailLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_mime_init();
        gsf_init();
        // A broken compound file is no mail, not a warning on the console.
        g_log_set_handler(
            "libgsf:msole", G_LOG_LEVEL_MASK,
            [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    });
}

QStringList MessageIds(const QByteArray& value) {
    InitMailLibraries();
    QStringList ids;
    GMimeReferences* refs = g_mime_references_parse(nullptr, value.constData());
    if (refs == nullptr) {
        return ids;
    }
    const int count = g_mime_references_length(refs);
    for (int i = 0; i < count; ++i) {
        const QString id = QString::fromUtf8(g_mime_references_get_message_id(refs, i))
                               .remove(u'<')
                               .remove(u'>')
                               .trimmed();
        if (!id.isEmpty()) {
            ids << id;
        }
    }
    g_mime_references_free(refs);
    return ids;
}

bool HasAnyField(const MailIdentity& mail) {
    return !mail.messageId.isEmpty() || !mail.inReplyTo.isEmpty() || !mail.references.isEmpty() ||
           !mail.conversationIndex.isEmpty() || !mail.conversationTopic.isEmpty() ||
           !mail.from.isEmpty() || !mail.to.isEmpty() || !mail.cc.isEmpty() ||
           !mail.subject.isEmpty() || mail.date.isValid();
}

QString SmtpAddress(const QString& address) {
    const QString trimmed = address.trimmed().toLower();
    return trimmed.contains(u'@') ? trimmed : QString();
}

std::optional<MailIdentity> ReadMailIdentity(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray start = file.peek(kOle2Signature.size());
    if (start == kOle2Signature) {
        // Mapped rather than read: an .msg holds its attachments.
        const uchar* mapped = file.map(0, file.size());
        if (mapped == nullptr) {
            return ReadMsgIdentity(file.readAll());
        }
        return ReadMsgIdentity(QByteArrayView(reinterpret_cast<const char*>(mapped), file.size()));
    }
    return ReadEmlIdentity(file.read(kEmlHeaderLimit));
}

}  // namespace zv
