// The archive move's parts that Qt answers alike on every system.
#include "filing/file_transfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <filesystem>
#include <system_error>

#include "filing/file_transfer_parts.h"
#include "filing/filing_os.h"
#include "util/file_utils.h"
#include "util/shared_read.h"

namespace zv {
namespace {

const QString kTempPrefix = QStringLiteral(".zorvane-filer-");

// A name of this process's own in folder, with the suffix given.
QString OwnName(const QString& folder, const QString& suffix) {
    static std::atomic<int> counter{0};
    const ProcessId self = ThisProcess();
    return folder + QLatin1Char('/') + kTempPrefix +
           QStringLiteral("%1-%2-%3").arg(self.pid).arg(self.start).arg(counter++) + suffix;
}

}  // namespace

QString FolderOf(const QString& path) {
    return QFileInfo(DiskPath(path)).path();
}

QString TempCopyPath(const QString& folder) {
    return OwnName(folder, QStringLiteral(".part"));
}

QString AsidePath(const QString& target) {
    return OwnName(FolderOf(target), QStringLiteral(".old"));
}

void RemoveAbandonedCopies(const QString& folder) {
    static const QRegularExpression name(
        QStringLiteral("^\\.zorvane-filer-(\\d+)-(\\d+)-\\d+\\.part$"));
    const QDir dir(DiskPath(folder));
    for (const QString& entry : dir.entryList({kTempPrefix + QLatin1Char('*')},
                                              QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = name.match(entry);
        if (m.hasMatch() && ProcessGone({ThisProcess().host, m.captured(1).toLongLong(),
                                         m.captured(2).toULongLong()})) {
            QFile::remove(dir.filePath(entry));
        }
    }
}

bool IsSameFile(const QString& a, const QString& b) {
    std::error_code ec;
    return std::filesystem::equivalent(std::filesystem::path(DiskPath(a).toStdU16String()),
                                       std::filesystem::path(DiskPath(b).toStdU16String()), ec);
}

bool SameContent(const QString& a, const QString& b) {
    if (QFileInfo(DiskPath(a)).size() != QFileInfo(DiskPath(b)).size()) {
        return false;
    }
    // Another filer may be moving either aside or deleting its other name meanwhile.
    QFile fa;
    QFile fb;
    if (!OpenSharedForReading(fa, a) || !OpenSharedForReading(fb, b)) {
        return false;
    }
    constexpr qint64 kChunk = 1 << 20;
    while (!fa.atEnd()) {
        if (fa.read(kChunk) != fb.read(kChunk)) {
            return false;
        }
    }
    return fb.atEnd();
}

}  // namespace zv
