#pragma once
// Loading one of the program's modules with dlopen, where the module's file may be damaged.

#include <filesystem>
#include <string>

namespace zv {

// The entry point named entry of a module file, loaded with dlopen (RTLD_NOW | RTLD_LOCAL) and
// left loaded; null with the reason in why when it cannot be had. A file cut short (a copy
// that stopped half way) is refused first: dlopen would map it all the same, and the program
// would die at the first page the file lacks.
void* ModuleEntry(const std::filesystem::path& path, const char* entry, std::string& why);

}  // namespace zv
