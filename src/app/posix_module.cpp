#include "app/posix_module.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace zv {
namespace {

// Whether the file holds every part its ELF header names: the segments that are mapped and
// the section headers, which come last.
bool Whole(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    ElfW(Ehdr) header{};
    if (ec || !in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_phentsize != sizeof(ElfW(Phdr))) {
        // No file, or no ELF file of this machine: dlopen says why itself.
        return true;
    }
    if (header.e_shoff + std::uintmax_t{header.e_shnum} * header.e_shentsize > size) {
        return false;
    }
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    in.seekg(static_cast<std::streamoff>(header.e_phoff));
    if (!in.read(reinterpret_cast<char*>(segments.data()),
                 static_cast<std::streamsize>(segments.size() * sizeof(ElfW(Phdr))))) {
        return false;
    }
    for (const ElfW(Phdr) & segment : segments) {
        if (segment.p_type == PT_LOAD && segment.p_offset + segment.p_filesz > size) {
            return false;
        }
    }
    return true;
}

}  // namespace

void* ModuleEntry(const std::filesystem::path& path, const char* entry, std::string& why) {
    if (!Whole(path)) {
        why = path.string() + ": the file is cut short";
        return nullptr;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* found = handle ? dlsym(handle, entry) : nullptr;
    if (!found) {
        const char* error = dlerror();
        why = error ? error : path.string() + ": no " + entry;
    }
    return found;
}

}  // namespace zv
