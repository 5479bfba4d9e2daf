#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "app/program_folder.h"
#include "app/windows_module.h"

namespace zv {

int RunWithWindows(int argc, char** argv) {
    const std::filesystem::path path = BesideProgram(ZV_WINDOWS_MODULE);
    HMODULE module = LoadLibraryW(path.c_str());
    using Entry = decltype(&zv_run_with_windows);
    // Through void (*)(), the type compilers take for "any function", since FARPROC's own
    // signature differs from the entry's.
    const auto any =
        module ? reinterpret_cast<void (*)()>(GetProcAddress(module, kWindowsEntryName)) : nullptr;
    const auto entry = reinterpret_cast<Entry>(any);
    if (!entry) {
        std::fprintf(stderr, "zorvane-filer: cannot load its windows: error %lu\n",
                     static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    // Left loaded: Qt's objects and exit handlers from it live until the process ends.
    return entry(argc, argv);
}

}  // namespace zv
