// Process identities from their creation times, FlushFileBuffers, and LockFileEx.
#include <windows.h>

#include <QFileInfo>
#include <QSysInfo>
#include <string>

#include "filing/filing_os.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/windows_file_error.h"

namespace zv {
namespace {

std::wstring Wide(const QString& path) {
    return DiskPath(path).toStdWString();
}

// When a process was created, in the system's 100 ns ticks; 0 when that cannot be asked.
unsigned long long CreationTime(HANDLE process) {
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) {
        return 0;
    }
    return (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

}  // namespace

// Windows has no flush of a folder's names: renames are written through
// (MOVEFILE_WRITE_THROUGH) and NTFS keeps its own journal of them.
void SyncFolder(const QString&) {}

ProcessId ThisProcess() {
    static const ProcessId self{QSysInfo::machineHostName(), GetCurrentProcessId(),
                                CreationTime(GetCurrentProcess())};
    return self;
}

bool ProcessGone(const ProcessId& process) {
    const HANDLE h =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process.pid));
    if (h == nullptr) {
        // A process of another user is there; no process of that number is not.
        return GetLastError() != ERROR_ACCESS_DENIED;
    }
    DWORD code = 0;
    const bool gone =
        (GetExitCodeProcess(h, &code) && code != STILL_ACTIVE) || CreationTime(h) != process.start;
    CloseHandle(h);
    return gone;
}

void WriteDurably(const QString& path, const QByteArray& data) {
    const std::wstring temp = Wide(path + QStringLiteral(".new"));
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw WindowsFileError(GetLastError());
    }
    // Nothing half written stays under either name.
    const auto fail = [&] {
        const DWORD code = GetLastError();
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
        DeleteFileW(temp.c_str());
        throw WindowsFileError(code);
    };
    for (qsizetype at = 0; at < data.size();) {
        DWORD written = 0;
        if (!WriteFile(file, data.constData() + at, DWORD(data.size() - at), &written, nullptr)) {
            fail();
        }
        at += written;
    }
    if (!FlushFileBuffers(file)) {
        fail();
    }
    CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    if (!MoveFileExW(temp.c_str(), Wide(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail();
    }
}

FileLock::FileLock(const QString& path) {
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw WindowsFileError(GetLastError());
    }
    OVERLAPPED at{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
        const DWORD code = GetLastError();
        CloseHandle(file);
        throw WindowsFileError(code);
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

FileLock::~FileLock() {
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace zv
