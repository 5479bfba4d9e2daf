#pragma once
// The parts of Outlook's .msg format (MAPI properties in an OLE2 compound file) that the
// reader takes a mail's identity from and the test mail writer writes.

#include <QString>
#include <QtGlobal>

namespace zv::msg {

// Property ids.
enum : quint16 {
    kMessageClass = 0x001A,
    kSubject = 0x0037,
    kClientSubmitTime = 0x0039,
    kConversationTopic = 0x0070,
    kConversationIndex = 0x0071,
    kSenderName = 0x0C1A,
    kSenderAddressType = 0x0C1E,
    kSenderEmailAddress = 0x0C1F,
    kRecipientType = 0x0C15,
    kDeliveryTime = 0x0E06,
    kInternetMessageId = 0x1035,
    kInternetReferences = 0x1039,
    kInReplyToId = 0x1042,
    kDisplayName = 0x3001,
    kAddressType = 0x3002,
    kEmailAddress = 0x3003,
    kSmtpAddress = 0x39FE,
    kInternetCodepage = 0x3FDE,
    kMessageCodepage = 0x3FFD,
    kSenderSmtpAddress = 0x5D01,
};
// Property types.
enum : quint16 {
    kTypeLong = 0x0003,
    kTypeString8 = 0x001E,
    kTypeUnicode = 0x001F,
    kTypeTime = 0x0040,
    kTypeBinary = 0x0102,
};
// PidTagRecipientType.
enum : quint32 { kRecipientTo = 1, kRecipientCc = 2 };

// The properties stream: a header (32 bytes at the top of a message, 8 in a recipient), then
// 16 bytes a property: its tag, flags and 8 bytes of value or size.
inline constexpr char kPropertiesStream[] = "__properties_version1.0";
inline constexpr char kRecipientPrefix[] = "__recip_version1.0_#";
inline constexpr qsizetype kTopPropertiesHeader = 32;
inline constexpr qsizetype kRecipientPropertiesHeader = 8;
inline constexpr qsizetype kPropertyEntrySize = 16;

// 100 ns ticks from 1601-01-01 (a FILETIME) to 1970-01-01.
inline constexpr qint64 kFileTimeToUnix = 116444736000000000LL;

// The stream of a variable-size property: __substg1.0_ and its id and type in hex.
inline QString StreamName(quint16 id, quint16 type) {
    return QStringLiteral("__substg1.0_") + QStringLiteral("%1%2")
                                                .arg(id, 4, 16, QChar(u'0'))
                                                .arg(type, 4, 16, QChar(u'0'))
                                                .toUpper();
}

}  // namespace zv::msg
