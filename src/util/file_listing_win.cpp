#include <windows.h>

#include "util/file_listing.h"
#include "util/file_utils.h"

namespace zv {

bool ForEachFileStartingWith(const QString& folder, const QString& prefix,
                             const std::function<void(const QString&)>& visit) {
    QString pattern = DiskPath(folder);
    if (!pattern.endsWith(QLatin1Char('\\'))) {
        pattern += QLatin1Char('\\');
    }
    pattern += QLatin1Char('*');
    WIN32_FIND_DATAW data{};
    HANDLE find =
        FindFirstFileExW(reinterpret_cast<LPCWSTR>(pattern.utf16()), FindExInfoBasic, &data,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        const QString name = QString::fromWCharArray(data.cFileName);
        if (name.startsWith(prefix, Qt::CaseInsensitive)) {
            visit(name);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
}

}  // namespace zv
