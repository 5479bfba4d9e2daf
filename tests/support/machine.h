#pragma once
// What the tests ask of the operating system itself, one file per system.

#include <QString>
#include <optional>

namespace zv::test {

// The character the system's own converter reads byte of Windows-1255 as (iconv on Linux,
// MultiByteToWideChar on Windows); none where the code page has none.
std::optional<char16_t> SystemReadsWindows1255(unsigned char byte);

// Mounts a tmpfs with these options at folder; false where it cannot (not root, not Linux).
bool MountTmpfs(const QString& folder, const char* options);
// Lets go of what is mounted at folder, at once.
void Unmount(const QString& folder);

// Removes the settings stores a test kept under the registry key (below HKEY_CURRENT_USER)
// that ZORVANE_SETTINGS_KEY named; elsewhere they went with the test's folder.
void ForgetSettingsStore(const QString& key);

}  // namespace zv::test

// What this machine must offer the test: in CI its lack fails the test, elsewhere skips it.
#define ZV_REQUIRE_MACHINE(condition, what)                          \
    do {                                                             \
        if (!(condition)) {                                          \
            if (qEnvironmentVariable("CI") == QLatin1String("true")) \
                QFAIL(what);                                         \
            QSKIP(what);                                             \
        }                                                            \
    } while (false)
