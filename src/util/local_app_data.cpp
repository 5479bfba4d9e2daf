#include "util/local_app_data.h"

#include <QDir>

namespace zv {

QString LocalAppDataDir() {
    return qEnvironmentVariable("LOCALAPPDATA");
}

QString UserDataDir() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty()) {
        return xdg;
    }
    return QDir::homePath() + QStringLiteral("/.local/share");
}

}  // namespace zv
