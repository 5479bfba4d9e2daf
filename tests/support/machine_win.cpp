// What the tests ask of Windows itself.
#include <windows.h>

#include <QSettings>

#include "filing_fixture.h"
#include "machine.h"

namespace zv::test {

// Windows keeps a folder from nobody by its attributes; the tests that need it are skipped.
bool Unwritable::Set(bool) const {
    return false;
}

std::optional<char16_t> SystemReadsWindows1255(unsigned char byte) {
    const char in = char(byte);
    wchar_t out = 0;
    if (MultiByteToWideChar(1255, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) != 1) {
        return std::nullopt;
    }
    return char16_t(out);
}

bool MountTmpfs(const QString&, const char*) {
    return false;
}

void Unmount(const QString&) {}

void ForgetSettingsStore(const QString& key) {
    const qsizetype last = key.lastIndexOf(QLatin1Char('\\'));
    QSettings parent(QStringLiteral("HKEY_CURRENT_USER\\") + key.left(last),
                     QSettings::NativeFormat);
    parent.remove(key.mid(last + 1));
}

}  // namespace zv::test
