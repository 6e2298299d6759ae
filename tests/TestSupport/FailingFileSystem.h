#pragma once

#include "Support/PosixFileSystem.h"

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

namespace bramlo::testing {

// The real file system with one step made to fail on demand, as a full disk
// or a read-only folder would: the step throws before doing anything, so the
// test sees exactly what the code around it leaves behind.
class FailingFileSystem : public PosixFileSystem {
public:
    enum class Step {
        createTemporaryFile,
        keepAccessOf,
        write,
        flush,
        close,
        replace,
        flushFolder,
        moveWithoutReplacing,
        readFile
    };

    std::optional<Step> failing;
    int error = ENOSPC;
    int closeCalls = 0;

    OpenFile createTemporaryFile(const std::filesystem::path& folder, std::string_view prefix) override {
        failIf(Step::createTemporaryFile);
        return PosixFileSystem::createTemporaryFile(folder, prefix);
    }
    void keepAccessOf(const OpenFile& file, const std::filesystem::path& original) override {
        failIf(Step::keepAccessOf);
        PosixFileSystem::keepAccessOf(file, original);
    }
    void write(const OpenFile& file, std::string_view bytes) override {
        failIf(Step::write);
        PosixFileSystem::write(file, bytes);
    }
    void flush(const OpenFile& file) override {
        failIf(Step::flush);
        PosixFileSystem::flush(file);
    }
    void close(const OpenFile& file) override {
        ++closeCalls;
        // Like close(2): the descriptor is released even when it reports an error.
        PosixFileSystem::close(file);
        failIf(Step::close);
    }
    void replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
        failIf(Step::replace);
        PosixFileSystem::replace(from, to);
    }
    void flushFolder(const std::filesystem::path& folder) override {
        failIf(Step::flushFolder);
        PosixFileSystem::flushFolder(folder);
    }
    void moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) override {
        failIf(Step::moveWithoutReplacing);
        PosixFileSystem::moveWithoutReplacing(from, to);
    }
    std::string readFile(const std::filesystem::path& path, std::size_t maximumBytes) override {
        failIf(Step::readFile);
        return PosixFileSystem::readFile(path, maximumBytes);
    }

private:
    void failIf(Step step) {
        if (failing == step) throw std::system_error(error, std::generic_category(), "injected failure");
    }
};

} // namespace bramlo::testing
