#pragma once
// The mail readers (GMime, libgsf and the seventeen libraries they bring) are a module of their
// own, loaded by the first mail a run reads: every other run starts some 5 ms sooner.

#include <QString>

#include "mail/mail_identity.h"

// The module's entry, found by its name: ReadMailIdentity; false when the file is no mail.
extern "C" bool zv_read_mail_identity(const QString& path, zv::MailIdentity& mail);
inline constexpr char kMailEntryName[] = "zv_read_mail_identity";
