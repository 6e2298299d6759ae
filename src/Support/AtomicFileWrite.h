#pragma once

#include "Support/FileSystem.h"

#include <filesystem>
#include <string_view>

namespace bramlo {

// Puts `bytes` at `target` so that the file there is always either the old or
// the new complete document, also across a crash or power loss: a temporary
// file in the same folder is written, flushed to disk and renamed over the
// target, then the folder is flushed so the rename itself is on disk.
// When a step fails the old file stays intact, the temporary file is removed
// and the step's error is thrown.
void writeAtomically(FileSystem& fileSystem, const std::filesystem::path& target, std::string_view bytes);

// Removes the temporary files that writes to `target` left in its folder when
// the process was killed during a write: each is a full copy of some earlier
// document. Only names the writes above make are touched (".<target's name>."
// and six letters or digits, regular files). Call it only while no write to
// `target` can be in progress. Never throws: what can't be removed stays.
void removeLeftoverTemporaryFiles(FileSystem& fileSystem, const std::filesystem::path& target) noexcept;

} // namespace bramlo
