#include "filing/source_check.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "archive/docs_row.h"
#include "filing/file_transfer.h"
#include "util/file_utils.h"
#include "util/state.h"

namespace zv {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Folders of the installation that hold its settings and work files, not documents.
const QStringList kOwnFolders{QStringLiteral("Def"), QStringLiteral("Dat1"),
                              QStringLiteral("GDetDef"), QStringLiteral("MGRX")};

// path below folder, with "/" between its parts; none when it is not below folder.
std::optional<QString> Below(const QString& path, const QString& folder) {
    if (path.isEmpty() || folder.isEmpty() || !path.startsWith(folder + QLatin1Char('/'))) {
        return std::nullopt;
    }
    return path.mid(folder.size() + 1);
}

bool InstallationFile(const std::optional<QString>& rel) {
    if (!rel) {
        return false;
    }
    const QStringList parts = rel->split(QLatin1Char('/'));
    return parts.size() == 1 || kOwnFolders.contains(parts.first(), Qt::CaseInsensitive);
}

}  // namespace

QString SourceRefusal(const QString& source, const QString& target) {
    const QFileInfo info(DiskPath(source));
    if (!info.exists() && !info.isSymLink()) {
        return {};
    }
    if (!info.isFile()) {
        return QStringLiteral("הפריט שנבחר אינו קובץ רגיל ולא ניתן לתייק אותו :") + kCrLf + source;
    }
    // As named, and where a link leads.
    const QFileInfo main(DiskPath(MainPath()));
    const std::optional<QString> named =
        Below(QDir::cleanPath(info.absoluteFilePath()), QDir::cleanPath(main.absoluteFilePath()));
    const std::optional<QString> real = Below(info.canonicalFilePath(), main.canonicalFilePath());
    if (InstallationFile(named) || InstallationFile(real)) {
        return QStringLiteral("זהו קובץ של התקנת זורבן ולא ניתן לתייק אותו :") + kCrLf + source;
    }
    if (real && real->startsWith(QStringLiteral("DOCS/"), Qt::CaseInsensitive) &&
        !IsSameFile(source, target) && HasDocRow(MainPath() + QLatin1Char('/') + *real)) {
        return QStringLiteral(
                   "המסמך כבר רשום במערכת בכתובת זו, ולכן לא יועבר ללקוח או לתיק אחר :") +
               kCrLf + source;
    }
    return {};
}

}  // namespace zv
