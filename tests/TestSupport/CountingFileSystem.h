#pragma once

#include "Support/PosixFileSystem.h"

#include <filesystem>

namespace bramlo::testing {

// The system's file system, counting whole-file replacements.
class CountingFileSystem : public PosixFileSystem {
public:
    void replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
        ++replacements;
        PosixFileSystem::replace(from, to);
    }
    long replacements = 0;
};

} // namespace bramlo::testing
