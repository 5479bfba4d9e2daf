#include "util/path_case.h"

#include <QDir>
#include <QFileInfo>

#include "util/file_utils.h"

namespace zv {
namespace {

// The entry of folder named name without regard to case; empty when there is none. Of
// several such entries the exact name is taken first, then the first in name order.
QString EntryIgnoringCase(const QString& folder, const QString& name) {
    const QString exact = folder + name;
    if (QFileInfo::exists(exact)) {
        return exact;
    }
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return folder + entry;
        }
    }
    return {};
}

}  // namespace

QString PathIgnoringCase(const QString& path) {
    const QString disk = DiskPath(path);
    if (disk.isEmpty() || QFileInfo::exists(disk)) {
        return path;
    }
    const QChar sep = QDir::separator();
    qsizetype from = 0;
    // The root ("/", or "\\server\share\" and "C:\" on Windows) is taken as written.
    if (disk.startsWith(QStringLiteral("\\\\"))) {
        from = disk.indexOf(sep, disk.indexOf(sep, 2) + 1) + 1;
        if (from <= 0) {
            return path;
        }
    } else if (disk.startsWith(sep)) {
        from = 1;
    }
    QString found = disk.left(from);
    bool missing = false;
    for (const QString& name : disk.mid(from).split(sep, Qt::SkipEmptyParts)) {
        if (!found.isEmpty() && !found.endsWith(sep)) {
            found += sep;
        }
        const QString entry = missing ? QString() : EntryIgnoringCase(found, name);
        missing = entry.isEmpty();
        found = missing ? found + name : entry;
    }
    return found;
}

}  // namespace zv
