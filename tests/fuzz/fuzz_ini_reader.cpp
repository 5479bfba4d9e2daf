// The INI reader on a file of arbitrary bytes. Input: the section on the first line, the
// key on the second, the file's bytes after that.

#include <QFile>

#include "fuzz_support.h"
#include "util/ini_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return zv::fuzz::Scratch().isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList names = zv::fuzz::Fields(data, size, 3);
    const QByteArray body = zv::fuzz::AfterLines(zv::fuzz::Bytes(data, size), 2);

    const QString path = zv::fuzz::Scratch().filePath(QStringLiteral("MSSQLSetting.INI"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(body) != body.size()) {
        zv::fuzz::Fail("the scratch file is written", path);
    }
    file.close();

    zv::Report report;
    const QString value = zv::ReadINI(names.at(0), names.at(1), path, report);
    if (value.size() > 511) {
        zv::fuzz::Fail("values are cut at 511 characters", value);
    }
    return 0;
}
