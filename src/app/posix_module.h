#pragma once
// Loading one of the program's modules with dlopen, where the module's file may be damaged.

#include <filesystem>
#include <string>

namespace zv {

// dlopen of a module file (RTLD_NOW | RTLD_LOCAL); null with the reason in why when it cannot
// be loaded. A file cut short (a copy that stopped half way) is refused first: dlopen would
// map it all the same, and the program would die at the first page the file lacks.
void* OpenModule(const std::filesystem::path& path, std::string& why);

}  // namespace zv
