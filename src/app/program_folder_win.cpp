#include <windows.h>

#include <string>

#include "app/program_folder.h"

namespace zv {

std::filesystem::path BesideProgram(const std::filesystem::path& name) {
    std::wstring program(MAX_PATH, L'\0');
    DWORD n = 0;
    while ((n = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()))) ==
           program.size()) {
        program.resize(program.size() * 2);
    }
    program.resize(n);
    return std::filesystem::path(program).parent_path() / name;
}

}  // namespace zv
