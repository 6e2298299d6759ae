/*
 * Gives each test its own scratch folder, made unique by mkdtemp when constructed and removed with
 * everything in it when destroyed, plus helpers that write, read, list and check the mode of files
 * there. The helpers throw std::runtime_error when a file can't be opened, written or examined.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include <sys/stat.h>

namespace bramlo::testing {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the test ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp fills in the trailing XXXXXX in place, so the pattern is kept in a mutable
        // string that then becomes the path.
        std::string pattern = (std::filesystem::temp_directory_path() / "bramlo-store-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // Giving the owner full rights back first lets remove_all enter a folder whose permissions
        // were narrowed; errors land in `ignored`, so the destructor never throws.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("couldn't write " + path.string());
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("couldn't read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, to see what a store left behind.
inline std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Permission bits as `ls` shows them in octal (0600, 0700).
inline unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) throw std::runtime_error("couldn't stat " + path.string());
    // Masking with 07777 drops the file-type bits: a regular file with mode 0600 gives 0600, not
    // 0100600.
    return info.st_mode & 07777;
}

} // namespace bramlo::testing
