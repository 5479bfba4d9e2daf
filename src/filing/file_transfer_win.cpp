// The archive move on Windows: a hard link (CreateHardLinkW) where the source's volume has
// the target's folder and links; otherwise a copy written to a temporary name in the target's
// folder, flushed (FlushFileBuffers) and renamed in by MoveFileExW without
// MOVEFILE_REPLACE_EXISTING, which fails when the name is taken.
#include <windows.h>

#include <string>
#include <vector>

#include "filing/file_transfer.h"
#include "filing/file_transfer_parts.h"
#include "filing/filing_os.h"
#include "util/errors.h"
#include "util/file_utils.h"
#include "util/windows_file_error.h"

namespace zv {
namespace {

std::wstring Wide(const QString& path) {
    return DiskPath(path).toStdWString();
}

class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return h_; }
    void Close() {
        if (Valid()) {
            CloseHandle(h_);
            h_ = INVALID_HANDLE_VALUE;
        }
    }

  private:
    HANDLE h_;
};

// The runtime's error for a failed call on the way from source: a source that went away is
// "file not found", as FileCopy says; a missing folder stays "path not found".
[[noreturn]] void Fail(DWORD code, const QString& source) {
    if ((code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) &&
        GetFileAttributesW(Wide(source).c_str()) == INVALID_FILE_ATTRIBUTES) {
        throw MakeError(err::FileNotFound);
    }
    throw WindowsFileError(code);
}

bool NameTaken(DWORD code) {
    return code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
}

// Failures of CreateHardLinkW that a copy avoids: another volume, or one without links (FAT,
// exFAT, many shares).
bool LinkRefused(DWORD code) {
    return code == ERROR_NOT_SAME_DEVICE || code == ERROR_INVALID_FUNCTION ||
           code == ERROR_NOT_SUPPORTED || code == ERROR_ACCESS_DENIED ||
           code == ERROR_TOO_MANY_LINKS || code == ERROR_INVALID_PARAMETER;
}

// Opens path to ask about it, whatever it is and whoever has it open.
HANDLE OpenToAsk(const QString& path) {
    return CreateFileW(
        Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// A hard link of source at target; false when the volume refuses links here, or when a link
// would give the archive a file that lives on elsewhere: the source is a symbolic link (a
// reparse point), or its file has another name.
bool Link(const QString& source, const QString& target) {
    {
        const Handle file(OpenToAsk(source));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info)) {
            Fail(GetLastError(), source);
        }
        if ((info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) !=
                0 ||
            info.nNumberOfLinks > 1) {
            return false;
        }
    }
    if (CreateHardLinkW(Wide(target).c_str(), Wide(source).c_str(), nullptr)) {
        return true;
    }
    const DWORD code = GetLastError();
    if (NameTaken(code)) {
        throw MakeError(err::FileAlreadyExists);
    }
    if (!LinkRefused(code)) {
        Fail(code, source);
    }
    return false;
}

// Writes a whole copy of source to temp, a new file, and flushes it to disk. Nothing is
// left at temp when it fails.
void WriteCopy(const QString& source, const QString& temp) {
    const Handle in(CreateFileW(Wide(source).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in.Valid()) {
        Fail(GetLastError(), source);
    }
    if (GetFileType(in.Get()) != FILE_TYPE_DISK) {
        throw MakeError(err::PathFileAccess);
    }
    Handle out(CreateFileW(Wide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.Valid()) {
        Fail(GetLastError(), source);
    }
    const auto fail = [&](DWORD code) {
        out.Close();
        DeleteFileW(Wide(temp).c_str());
        Fail(code, source);
    };
    std::vector<char> buffer(8 << 20);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(in.Get(), buffer.data(), DWORD(buffer.size()), &read, nullptr)) {
            fail(GetLastError());
        }
        if (read == 0) {
            break;
        }
        for (DWORD at = 0; at < read;) {
            DWORD written = 0;
            if (!WriteFile(out.Get(), buffer.data() + at, read - at, &written, nullptr)) {
                fail(GetLastError());
            }
            at += written;
        }
    }
    if (!FlushFileBuffers(out.Get())) {
        fail(GetLastError());
    }
}

}  // namespace

Placement PlaceFile(const QString& source, const QString& target) {
    if (Link(source, target)) {
        return {true, SourceMode(source)};
    }
    const QString temp = TempCopyPath(FolderOf(target));
    WriteCopy(source, temp);
    if (!MoveFileExW(Wide(temp).c_str(), Wide(target).c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        DeleteFileW(Wide(temp).c_str());
        if (NameTaken(code)) {
            throw MakeError(err::FileAlreadyExists);
        }
        Fail(code, source);
    }
    return {};
}

void MoveAside(const QString& target, const QString& aside) {
    if (!MoveFileExW(Wide(target).c_str(), Wide(aside).c_str(), MOVEFILE_WRITE_THROUGH)) {
        throw WindowsFileError(GetLastError());
    }
}

void PutBack(const QString& aside, const QString& target) {
    MoveFileExW(Wide(aside).c_str(), Wide(target).c_str(), MOVEFILE_WRITE_THROUGH);
}

// A link here changed nothing of its source, so there is nothing to give back.
void UndoPlace(const QString&, const QString& target, const Placement&) {
    RemoveFile(target);
}

// The file's attributes: a link's target keeps them, and nothing gives them back.
unsigned SourceMode(const QString& source) {
    const DWORD attributes = GetFileAttributesW(Wide(source).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        Fail(GetLastError(), source);
    }
    return attributes;
}

QString FileIdentity(const QString& path) {
    const Handle file(OpenToAsk(path));
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info) ||
        !GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic)) {
        return {};
    }
    return QStringLiteral("%1:%2.%3:%4.%5:%6.%7:%8")
        .arg(info.dwVolumeSerialNumber)
        .arg(info.nFileIndexHigh)
        .arg(info.nFileIndexLow)
        .arg(info.nFileSizeHigh)
        .arg(info.nFileSizeLow)
        .arg(info.ftLastWriteTime.dwHighDateTime)
        .arg(info.ftLastWriteTime.dwLowDateTime)
        .arg(basic.ChangeTime.QuadPart);
}

bool SourceInUse(const QString& source) {
    // Asks for what deleting it needs; an editor that holds it open without leave to delete
    // refuses that.
    const Handle file(CreateFileW(Wide(source).c_str(), DELETE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return !file.Valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

void RemoveFile(const QString& path) {
    const std::wstring wide = Wide(path);
    if (DeleteFileW(wide.c_str())) {
        return;
    }
    DWORD code = GetLastError();
    // Windows keeps a read-only file from being deleted; a move takes it all the same.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        SetFileAttributesW(wide.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY))) {
        if (DeleteFileW(wide.c_str())) {
            return;
        }
        code = GetLastError();
        SetFileAttributesW(wide.c_str(), attributes);
    }
    throw WindowsFileError(code);
}

}  // namespace zv
