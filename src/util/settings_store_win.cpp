#include <QSettings>

#include "util/settings_store.h"

namespace zv {

// The registry compares names without case, as the suite expects.
QString SettingsStoreFile(const QString& app) {
    return QStringLiteral("HKEY_CURRENT_USER\\") +
           qEnvironmentVariable("ZORVANE_SETTINGS_KEY",
                                QStringLiteral("Software\\VB and VBA Program Settings")) +
           QLatin1Char('\\') + app;
}

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& def) {
    QSettings store(SettingsStoreFile(app), QSettings::NativeFormat);
    store.beginGroup(section);
    return store.value(key, def).toString();
}

bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value) {
    QSettings store(SettingsStoreFile(app), QSettings::NativeFormat);
    store.beginGroup(section);
    store.setValue(key, value);
    store.sync();
    return store.status() == QSettings::NoError;
}

bool SettingsStoreExists(const QString& app) {
    return !QSettings(SettingsStoreFile(app), QSettings::NativeFormat).allKeys().isEmpty();
}

QString CopySettingsStore(const QString& app, const QString& suffix) {
    const QSettings store(SettingsStoreFile(app), QSettings::NativeFormat);
    const QString where = SettingsStoreFile(app + QLatin1Char('.') + suffix);
    QSettings copy(where, QSettings::NativeFormat);
    for (const QString& key : store.allKeys()) {
        copy.setValue(key, store.value(key));
    }
    copy.sync();
    return copy.status() == QSettings::NoError ? where : QString();
}

}  // namespace zv
