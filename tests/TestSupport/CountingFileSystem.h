#pragma once

#include "Support/PosixFileSystem.h"

#include <filesystem>

namespace bramlo::testing {

// The system's file system, counting whole-file replacements (by rename or by swapping names).
class CountingFileSystem : public PosixFileSystem {
public:
    void replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
        ++replacements;
        PosixFileSystem::replace(from, to);
    }
    void exchange(const std::filesystem::path& first, const std::filesystem::path& second) override {
        ++replacements;
        PosixFileSystem::exchange(first, second);
    }
    long replacements = 0;
};

} // namespace bramlo::testing
