#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <cctype>
#include <memory>

#include "util/file_listing.h"
#include "util/file_utils.h"

namespace zv {
namespace {

// Whether a listed entry is a file, a link to one included; the listing's own kind is used
// where it has one.
bool IsRegularFile(const QByteArray& dir, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) {
        return entry.d_type == DT_REG;
    }
    struct stat st {};
    return ::stat((dir + '/' + entry.d_name).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool ForEachFileStartingWith(const QString& folder, const QString& prefix,
                             const std::function<void(const QString&)>& visit) {
    const QByteArray dir = QFile::encodeName(DiskPath(folder));
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir.constData()), &::closedir);
    if (!listing) {
        return false;
    }
    const char ascii = prefix.size() == 1 && prefix[0].unicode() < 0x80
                           ? char(prefix[0].toUpper().unicode())
                           : '\0';
    while (const dirent* entry = ::readdir(listing.get())) {
        if (ascii && std::toupper(static_cast<unsigned char>(entry->d_name[0])) != ascii) {
            continue;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name.startsWith(prefix, Qt::CaseInsensitive) && IsRegularFile(dir, *entry)) {
            visit(name);
        }
    }
    return true;
}

}  // namespace zv
