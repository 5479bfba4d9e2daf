#include "filing/filing_journal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <atomic>

#include "util/file_utils.h"
#include "util/path_case.h"
#include "util/shared_read.h"
#include "util/state.h"

namespace zv {
namespace {

const QString kSuffix = QStringLiteral(".journal");

QByteArray ToJson(const JournalEntry& e) {
    const QJsonObject o{
        {QStringLiteral("host"), e.owner.host},
        {QStringLiteral("pid"), QString::number(e.owner.pid)},
        {QStringLiteral("start"), QString::number(e.owner.start)},
        {QStringLiteral("user"), e.user},
        {QStringLiteral("source"), e.source},
        {QStringLiteral("target"), e.target},
        {QStringLiteral("aside"), e.aside},
        {QStringLiteral("places"), e.places},
        {QStringLiteral("deletes"), e.deletes},
        {QStringLiteral("sourceMode"), int(e.sourceMode)},
        {QStringLiteral("rowBefore"), e.rowBefore},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<JournalEntry> FromJson(const QByteArray& json) {
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    if (!o.contains(QStringLiteral("target")) || !o.contains(QStringLiteral("source"))) {
        return std::nullopt;
    }
    JournalEntry e;
    e.owner = {o[QStringLiteral("host")].toString(),
               o[QStringLiteral("pid")].toString().toLongLong(),
               o[QStringLiteral("start")].toString().toULongLong()};
    e.user = o[QStringLiteral("user")].toString();
    e.source = o[QStringLiteral("source")].toString();
    e.target = o[QStringLiteral("target")].toString();
    e.aside = o[QStringLiteral("aside")].toString();
    e.places = o[QStringLiteral("places")].toBool();
    e.deletes = o[QStringLiteral("deletes")].toBool();
    e.sourceMode = unsigned(o[QStringLiteral("sourceMode")].toInt());
    e.rowBefore = o[QStringLiteral("rowBefore")].toString();
    return e;
}

// A short name of a path, the same for its spellings in another case.
QString Key(const QString& path) {
    return QString::fromLatin1(
        QCryptographicHash::hash(path.toCaseFolded().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16));
}

}  // namespace

QString JournalFolder() {
    return PathIgnoringCase(MainPath() + QStringLiteral("/Dat1/Filing"));
}

QString MadeJournalFolder() {
    const QString folder = JournalFolder();
    MakeFolder(folder.left(LastSeparator(folder)));
    MakeFolder(folder);
    return folder;
}

QString TargetKey(const QString& target) {
    return Key(target.mid(MainPath().size()).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

QString SourceKey(const QString& source) {
    return Key(QDir::cleanPath(QFileInfo(DiskPath(source)).absoluteFilePath()));
}

Journal::Journal(const JournalEntry& entry) : entry_(entry) {
    static std::atomic<int> counter{0};
    const QString folder = MadeJournalFolder();
    path_ = folder + QLatin1Char('/') + TargetKey(entry.target) +
            QStringLiteral("-%1-%2-%3").arg(entry.owner.pid).arg(entry.owner.start).arg(counter++) +
            kSuffix;
    WriteDurably(path_, ToJson(entry));
}

void Journal::Remove() {
    QFile::remove(DiskPath(path_));
    SyncFolder(JournalFolder());
}

void Journal::RemoveUnwritten() {
    static const QRegularExpression name(
        QStringLiteral("^[0-9a-f]+-(\\d+)-(\\d+)-\\d+\\.journal\\.new$"));
    const QDir dir(DiskPath(JournalFolder()));
    for (const QString& entry :
         dir.entryList({QStringLiteral("*") + kSuffix + QStringLiteral(".new")},
                       QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = name.match(entry);
        if (m.hasMatch() && ProcessGone({ThisProcess().host, m.captured(1).toLongLong(),
                                         m.captured(2).toULongLong()})) {
            QFile::remove(dir.filePath(entry));
        }
    }
}

std::vector<Journal> Journal::Found(const QString& key) {
    std::vector<Journal> found;
    const QDir dir(DiskPath(JournalFolder()));
    for (const QString& name : dir.entryList(
             {(key.isEmpty() ? QStringLiteral("*") : key + QStringLiteral("-*")) + kSuffix},
             QDir::Files | QDir::Hidden)) {
        // Its filer may be removing it meanwhile.
        QFile file;
        if (!OpenSharedForReading(file, dir.filePath(name))) {
            continue;
        }
        if (const std::optional<JournalEntry> entry = FromJson(file.readAll())) {
            found.emplace_back(JournalFolder() + QLatin1Char('/') + name, *entry);
        }
    }
    return found;
}

}  // namespace zv
