// The .eml reader on arbitrary bytes: a mail's headers, or anything else.

#include "fuzz_mail_shape.h"
#include "mail/mail_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const auto mail = zv::ReadEmlIdentity(zv::fuzz::Bytes(data, size))) {
        zv::fuzz::CheckMailShape(*mail);
    }
    return 0;
}
