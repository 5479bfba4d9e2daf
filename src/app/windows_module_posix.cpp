#include <cstdio>

#include "app/posix_module.h"
#include "app/program_folder.h"
#include "app/windows_module.h"

namespace zv {

int RunWithWindows(int argc, char** argv) {
    const std::filesystem::path path = BesideProgram(ZV_WINDOWS_MODULE);
    std::string why;
    using Entry = decltype(&zv_run_with_windows);
    const auto entry = reinterpret_cast<Entry>(ModuleEntry(path, kWindowsEntryName, why));
    if (!entry) {
        std::fprintf(stderr, "zorvane-filer: cannot load its windows: %s\n", why.c_str());
        return 1;
    }
    // Left loaded: Qt's objects and exit handlers from it live until the process ends.
    return entry(argc, argv);
}

}  // namespace zv
