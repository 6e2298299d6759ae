#pragma once

#include "Support/PosixFileSystem.h"

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace bramlo::testing {

// The real file system with one step made to fail on demand, as a full disk
// or a read-only folder would: the step throws before doing anything, so the
// test sees exactly what the code around it leaves behind.
class FailingFileSystem : public PosixFileSystem {
public:
    // A write puts its file in place by replace or by exchange: failing
    // replace fails both, failing exchange only the exchange (a file system
    // that can't swap names fails it with EINVAL).
    enum class Step {
        createTemporaryFile,
        keepAccessOf,
        write,
        flush,
        close,
        replace,
        exchange,
        flushFolder,
        moveWithoutReplacing,
        readFile
    };

    std::optional<Step> failing;
    int error = ENOSPC;
    int closeCalls = 0;
    // What isOpenForWriting answers, where set; else the system's answer.
    std::optional<std::optional<bool>> openForWriting;
    // Runs once, right before the next exchange: another program's write
    // landing between a check and the swap, at exactly that moment.
    std::function<void()> beforeExchange;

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
    void exchange(const std::filesystem::path& first, const std::filesystem::path& second) override {
        if (beforeExchange) std::exchange(beforeExchange, nullptr)();
        failIf(Step::replace);
        failIf(Step::exchange);
        PosixFileSystem::exchange(first, second);
    }
    std::optional<bool> isOpenForWriting(const std::filesystem::path& path) override {
        return openForWriting ? *openForWriting : PosixFileSystem::isOpenForWriting(path);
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
