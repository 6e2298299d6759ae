#pragma once

#include "Support/FileSystem.h"

#include <filesystem>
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
