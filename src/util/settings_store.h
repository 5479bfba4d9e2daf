#pragma once
// The per-user settings store of the suite, addressed by application, section and key.
// On Windows it is the registry branch the suite itself writes
// (HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<App>\<Section>, or below the key
// that ZORVANE_SETTINGS_KEY names instead of the second and third parts); elsewhere the
// text file $XDG_CONFIG_HOME/zorvane/<application in lower case>.ini (~/.config when the
// variable is not set) of "[Section]" and "Name=value" lines. Values are held raw, as the
// registry holds them: quotes, ";", "," and "\" are ordinary characters, and only blanks
// around a value are dropped. A save changes the one line of its key (or adds it) and keeps
// every other byte of the file. Application, section and key names compare without case.

#include <QString>

namespace zv {

// Where the store of an application lives (a file path, or the registry key on Windows).
QString SettingsStoreFile(const QString& app);
// The stored value, or def when the key is missing.
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& def = {});
// Whether the value was stored.
bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);
// Whether the application has a store at all (a file, or any value under its registry key).
bool SettingsStoreExists(const QString& app);
// Copies the whole store beside it, as the store of the application "<app>.<suffix>"; where
// the copy is, or an empty text when it failed.
QString CopySettingsStore(const QString& app, const QString& suffix);

}  // namespace zv
