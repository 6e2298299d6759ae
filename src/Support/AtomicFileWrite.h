#pragma once

#include "Support/FileSystem.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bramlo {

// Puts `bytes` at `path` so that the file there is always either the old or
// the new complete document, also across a crash or power loss: a temporary
// file in the same folder is written, flushed to disk and renamed over the
// target, then the folder is flushed so the rename itself is on disk.
// When a step fails the old file stays intact, the temporary file is removed
// and the step's error is thrown. A symbolic link at `path` stays: the file
// at the end of its links is replaced, from a temporary file in its folder.
// The new file keeps the permissions and group of the one it replaces (see
// FileSystem::keepAccessOf); a file written for the first time is the
// owner's alone.
void writeAtomically(FileSystem& fileSystem, const std::filesystem::path& path, std::string_view bytes);
// The same for a document given as consecutive pieces, written in order.
void writeAtomically(FileSystem& fileSystem, const std::filesystem::path& path, std::span<const std::string> pieces);

// Whether the file found at a path is the one a writer expects there (the one
// it last read or wrote).
using ExpectedFile = std::function<bool(const FileState&)>;

// The same, but a file at `path` that `isExpected` doesn't know is never lost
// unseen, however late it arrived: the new file swaps names with whatever is
// there in one step (FileSystem::exchange), and what came out is removed when
// it is the expected file, else moved to `keepAs` and that path returned (the
// temporary name, should that move fail). Where the file system can't swap
// names, the file there is moved to `keepAs` first and the new one moved in
// without replacing anything, so the name is missing for that moment
// instead; a file that arrives in it stays, and the write fails with EEXIST.
std::optional<std::filesystem::path> writeAtomicallyKeepingDisplaced(FileSystem& fileSystem,
                                                                     const std::filesystem::path& path,
                                                                     std::span<const std::string> pieces,
                                                                     const std::filesystem::path& keepAs,
                                                                     const ExpectedFile& isExpected);

// Swaps the names of two files in one step; where the file system can't, in
// three moves through `interim` (a name nothing else uses), none of which
// replaces a file. Throws the step's error; a failed move is undone.
void exchangeNames(FileSystem& fileSystem, const std::filesystem::path& first, const std::filesystem::path& second,
                   const std::filesystem::path& interim);

// Removes the temporary files that writes to `path` left in its folder when
// the process was killed during a write: each is a full copy of some earlier
// document. Only names the writes above make are touched (".<target's
// name>.bramlo-tmp-" and six letters or digits, regular files); the shorter
// ".<target's name>." and six letters of older versions is also what rsync
// names a transfer in progress, so those stay. Call it only while no write to
// `path` can be in progress. Never throws: what can't be removed stays.
// Through a link, the folder of the file it leads to is the one cleaned.
void removeLeftoverTemporaryFiles(FileSystem& fileSystem, const std::filesystem::path& path) noexcept;

} // namespace bramlo
