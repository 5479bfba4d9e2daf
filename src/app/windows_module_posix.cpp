#include <dlfcn.h>

#include <cstdio>

#include "app/posix_module.h"
#include "app/program_folder.h"
#include "app/windows_module.h"

namespace zv {

int RunWithWindows(int argc, char** argv) {
    const std::filesystem::path path = BesideProgram(ZV_WINDOWS_MODULE);
    std::string why;
    void* module = OpenModule(path, why);
    using Entry = decltype(&zv_run_with_windows);
    auto entry = module ? reinterpret_cast<Entry>(dlsym(module, kWindowsEntryName)) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "zorvane-filer: cannot load its windows: %s\n",
                     module ? dlerror() : why.c_str());
        return 1;
    }
    // Left loaded: Qt's objects and exit handlers from it live until the process ends.
    return entry(argc, argv);
}

}  // namespace zv
