#include <system_error>

#include "app/program_folder.h"

namespace zv {

std::filesystem::path BesideProgram(const std::filesystem::path& name) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? name : program.parent_path() / name;
}

}  // namespace zv
