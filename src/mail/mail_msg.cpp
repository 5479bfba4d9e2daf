#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>

#include <QtEndian>
#include <algorithm>
#include <map>
#include <memory>

#include "mail/gobject_ptr.h"
#include "mail/mail_readers.h"
#include "mail/msg_format.h"
#include "util/hebrew_text.h"

namespace zv {

namespace {

using namespace msg;

// No property this reader wants comes near this; a larger stream is a broken file.
constexpr gsf_off_t kStreamLimit = 4 << 20;
using InputPtr = GObjectPtr<GsfInput>;
using InfilePtr = GObjectPtr<GsfInfile>;

// libgsf gives streams and storages alike as infiles; a stream has no list of children.
bool IsStorage(GsfInput* input) {
    return GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0;
}

std::optional<QByteArray> StreamBytes(GsfInfile* storage, const QString& name) {
    const InputPtr input(gsf_infile_child_by_name(storage, name.toLatin1().constData()));
    if (!input || IsStorage(input.get())) {
        return std::nullopt;
    }
    const gsf_off_t size = gsf_input_size(input.get());
    if (size < 0 || size > kStreamLimit) {
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (size > 0 && gsf_input_read(input.get(), size_t(size),
                                   reinterpret_cast<guint8*>(bytes.data())) == nullptr) {
        return std::nullopt;
    }
    return bytes;
}

// The fixed-size values of a properties stream, by property id: 8 bytes each.
std::map<quint16, QByteArray> FixedProperties(GsfInfile* storage, qsizetype headerSize) {
    std::map<quint16, QByteArray> values;
    const auto bytes = StreamBytes(storage, QString::fromLatin1(kPropertiesStream));
    if (!bytes) {
        return values;
    }
    for (qsizetype at = headerSize; at + kPropertyEntrySize <= bytes->size();
         at += kPropertyEntrySize) {
        const quint32 tag = qFromLittleEndian<quint32>(bytes->constData() + at);
        values[quint16(tag >> 16)] = bytes->mid(at + 8, 8);
    }
    return values;
}

std::optional<quint32> LongProperty(const std::map<quint16, QByteArray>& values, quint16 id) {
    const auto found = values.find(id);
    if (found == values.end()) {
        return std::nullopt;
    }
    return qFromLittleEndian<quint32>(found->second.constData());
}

QString DecodeCodePage(const QByteArray& bytes, quint32 codePage) {
    switch (codePage) {
        case 1255:
            return DecodeWindows1255(bytes);
        case 65001:
            return QString::fromUtf8(bytes);
        case 20127:
        case 28591:
            return QString::fromLatin1(bytes);
        case 28598:
        case 38598: {
            gsize written = 0;
            gchar* utf8 = g_convert(bytes.constData(), bytes.size(), "UTF-8", "ISO-8859-8", nullptr,
                                    &written, nullptr);
            if (utf8 != nullptr) {
                const QString text = QString::fromUtf8(utf8, qsizetype(written));
                g_free(utf8);
                return text;
            }
            break;
        }
        default:
            break;
    }
    return DecodeUtf8OrWindows1255(bytes);
}

// A string property, Unicode or 8-bit in the message's code page; empty when absent.
QString StringProperty(GsfInfile* storage, quint16 id, quint32 codePage) {
    if (const auto wide = StreamBytes(storage, StreamName(id, kTypeUnicode))) {
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(wide->constData()),
                                          wide->size() / 2);
        return text.left(text.indexOf(QChar(0))).trimmed();
    }
    if (auto narrow = StreamBytes(storage, StreamName(id, kTypeString8))) {
        if (const qsizetype end = narrow->indexOf('\0'); end >= 0) {
            narrow->truncate(end);
        }
        return DecodeCodePage(*narrow, codePage).trimmed();
    }
    return {};
}

QDateTime TimeProperty(const std::map<quint16, QByteArray>& values, quint16 id) {
    const auto found = values.find(id);
    if (found == values.end()) {
        return {};
    }
    const qint64 ticks = qFromLittleEndian<qint64>(found->second.constData());
    if (ticks <= kFileTimeToUnix) {
        return {};
    }
    return QDateTime::fromMSecsSinceEpoch((ticks - kFileTimeToUnix) / 10000, Qt::UTC);
}

// An SMTP address: the SMTP property, else the address when its type says SMTP. An Exchange
// address alone names no one this program can match.
QString Address(GsfInfile* storage, quint16 smtpId, quint16 typeId, quint16 addressId,
                quint32 codePage) {
    const QString smtp = SmtpAddress(StringProperty(storage, smtpId, codePage));
    if (!smtp.isEmpty()) {
        return smtp;
    }
    if (StringProperty(storage, typeId, codePage).compare(u"SMTP", Qt::CaseInsensitive) != 0) {
        return {};
    }
    return SmtpAddress(StringProperty(storage, addressId, codePage));
}

void ReadRecipients(GsfInfile* root, quint32 codePage, MailIdentity& mail) {
    std::vector<QString> names;
    const int count = gsf_infile_num_children(root);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(gsf_infile_name_by_index(root, i));
        if (name.startsWith(QLatin1String(kRecipientPrefix))) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        const InputPtr child(gsf_infile_child_by_name(root, name.toLatin1().constData()));
        if (!child || !IsStorage(child.get())) {
            continue;
        }
        GsfInfile* recipient = GSF_INFILE(child.get());
        const QString address =
            Address(recipient, kSmtpAddress, kAddressType, kEmailAddress, codePage);
        const auto type =
            LongProperty(FixedProperties(recipient, kRecipientPropertiesHeader), kRecipientType);
        QStringList* list = type == kRecipientTo   ? &mail.to
                            : type == kRecipientCc ? &mail.cc
                                                   : nullptr;
        if (list != nullptr && !address.isEmpty() && !list->contains(address)) {
            *list << address;
        }
    }
}

}  // namespace

std::optional<MailIdentity> ReadMsgIdentity(QByteArrayView bytes) {
    if (!bytes.startsWith(kOle2Signature)) {
        return std::nullopt;
    }
    InitMailLibraries();
    const InputPtr source(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                               gsf_off_t(bytes.size()), FALSE));
    const InfilePtr root(gsf_infile_msole_new(source.get(), nullptr));
    if (!root) {
        return std::nullopt;
    }
    const auto properties = FixedProperties(root.get(), kTopPropertiesHeader);
    const quint32 codePage = LongProperty(properties, kMessageCodepage)
                                 .value_or(LongProperty(properties, kInternetCodepage).value_or(0));

    MailIdentity mail;
    const auto firstId = [](const QString& value) {
        const QStringList ids = MessageIds(value.toUtf8());
        return ids.isEmpty() ? QString() : ids.first();
    };
    mail.messageId = firstId(StringProperty(root.get(), kInternetMessageId, codePage));
    mail.inReplyTo = firstId(StringProperty(root.get(), kInReplyToId, codePage));
    mail.references =
        MessageIds(StringProperty(root.get(), kInternetReferences, codePage).toUtf8());
    mail.conversationIndex =
        StreamBytes(root.get(), StreamName(kConversationIndex, kTypeBinary)).value_or(QByteArray());
    mail.conversationTopic = StringProperty(root.get(), kConversationTopic, codePage);
    mail.from =
        Address(root.get(), kSenderSmtpAddress, kSenderAddressType, kSenderEmailAddress, codePage);
    ReadRecipients(root.get(), codePage, mail);
    mail.subject = StringProperty(root.get(), kSubject, codePage);
    mail.date = TimeProperty(properties, kClientSubmitTime);
    if (!mail.date.isValid()) {
        mail.date = TimeProperty(properties, kDeliveryTime);
    }
    return HasAnyField(mail) ? std::optional(mail) : std::nullopt;
}

}  // namespace zv
