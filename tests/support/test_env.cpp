#include "test_env.h"

#include <QDir>
#include <QFileInfo>

#include "machine.h"
#include "util/clock.h"
#include "util/keyboard_layout.h"
#include "util/state.h"

namespace zv::test {
namespace {

// The registry key of a test's settings stores on Windows, named after its folder.
QString StoreKey(const QString& root) {
    return QStringLiteral("Software\\Zorvane filer tests\\") + QFileInfo(root).fileName();
}

}  // namespace

TestEnv::TestEnv() {
    for (const char* name :
         {"XDG_CONFIG_HOME", "LOCALAPPDATA", "ZORVANE_DEVELOPMENT_RUN", "XDG_DATA_HOME", "HOME"}) {
        saved_.emplace_back(name, qgetenv(name));
    }
    QDir(dir_.path()).mkpath(QStringLiteral("config"));
    QDir(dir_.path()).mkpath(QStringLiteral("localappdata"));
    qputenv("XDG_CONFIG_HOME", ConfigHome().toUtf8());
    qputenv("LOCALAPPDATA", LocalAppData().toUtf8());
    qputenv("ZORVANE_SETTINGS_KEY", StoreKey(Root()).toUtf8());
    qunsetenv("ZORVANE_DEVELOPMENT_RUN");
    ResetState();
    SetClock({});
    SetKeyboardPlatform(nullptr);
}

TestEnv::~TestEnv() {
    for (const auto& [name, value] : saved_) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
    ForgetSettingsStore(StoreKey(Root()));
    qunsetenv("ZORVANE_SETTINGS_KEY");
    ResetState();
    SetClock({});
    SetKeyboardPlatform(nullptr);
}

QString TestEnv::ConfigHome() const {
    return dir_.path() + QStringLiteral("/config");
}
QString TestEnv::LocalAppData() const {
    return dir_.path() + QStringLiteral("/localappdata");
}
QString TestEnv::DataDir() const {
    return dir_.path() + QStringLiteral("/data");
}

QProcessEnvironment TestEnv::ProgramEnvironment() const {
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigHome());
    pe.insert(QStringLiteral("LOCALAPPDATA"), LocalAppData());
    pe.insert(QStringLiteral("ZORVANE_SETTINGS_KEY"), StoreKey(Root()));
    pe.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    pe.remove(QStringLiteral("ZORVANE_DEVELOPMENT_RUN"));
    return pe;
}

}  // namespace zv::test
