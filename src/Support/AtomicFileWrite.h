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

} // namespace bramlo
