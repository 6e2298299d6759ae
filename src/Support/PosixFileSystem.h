/*
 * Declares the POSIX-backed FileSystem implementation. shared() hands it out as a std::shared_ptr
 * to the base type, so callers depend only on the FileSystem interface. Path-taking calls stand on
 * their own, while createTemporaryFile yields an OpenFile handle that keepAccessOf, write, flush
 * and close then take.
 */
#pragma once

#include "Support/FileSystem.h"

#include <memory>

namespace bramlo {

// The system's file system, through POSIX calls.
class PosixFileSystem : public FileSystem {
public:
    // The one instance the program shares.
    static std::shared_ptr<FileSystem> shared();

    void createFolders(const std::filesystem::path& folder) override;
    bool exists(const std::filesystem::path& path) override;
    FileState examine(const std::filesystem::path& path) override;
    // maximumBytes caps how much the caller is willing to receive from one read.
    std::string readFile(const std::filesystem::path& path, std::size_t maximumBytes) override;
    std::filesystem::path writeTarget(const std::filesystem::path& path) override;
    OpenFile createTemporaryFile(const std::filesystem::path& folder, std::string_view prefix) override;
    void keepAccessOf(const OpenFile& file, const std::filesystem::path& original) override;
    void write(const OpenFile& file, std::string_view bytes) override;
    void flush(const OpenFile& file) override;
    void close(const OpenFile& file) override;
    void replace(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void exchange(const std::filesystem::path& first, const std::filesystem::path& second) override;
    std::optional<bool> isOpenForWriting(const std::filesystem::path& path) override;
    void flushFolder(const std::filesystem::path& folder) override;
    void moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) override;
    // Declared noexcept, so cleanup code and destructors can call it without guarding against
    // exceptions.
    void removeQuietly(const std::filesystem::path& path) noexcept override;
};

} // namespace bramlo
