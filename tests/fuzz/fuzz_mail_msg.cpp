// The .msg reader on arbitrary bytes: an OLE2 compound file, whole, cut or changed.

#include "fuzz_mail_shape.h"
#include "mail/mail_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const auto mail = zv::ReadMsgIdentity(zv::fuzz::Bytes(data, size))) {
        zv::fuzz::CheckMailShape(*mail);
    }
    return 0;
}
