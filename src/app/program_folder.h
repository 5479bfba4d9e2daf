#pragma once
// The program's modules live beside it, wherever it was started from.

#include <filesystem>

namespace zv {

// The file name beside the running program.
std::filesystem::path BesideProgram(const std::filesystem::path& name);

}  // namespace zv
