#pragma once

// Whole small files as text, for tests that prepare a program's files and
// read back what it wrote.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bramlo::testing {

// Writes text to the file, making its folders first.
inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The file's bytes, or nothing when it can't be opened.
inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace bramlo::testing
