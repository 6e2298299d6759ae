#include "Support/AtomicFileWrite.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace bramlo {
namespace {

std::filesystem::path folderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : ".";
}

// Hidden, named after the target so that a left-over after a crash is
// recognisable, and marked as ours: ".<name>." and six letters alone is the
// name rsync and other tools give a copy in progress, which is theirs to finish.
std::string temporaryPrefix(const std::filesystem::path& target) {
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".bramlo-tmp-";
    return prefix;
}

// The prefix and the six letters or digits that mkstemp puts in place of "XXXXXX".
bool isTemporaryName(std::string_view name, std::string_view prefix) {
    constexpr std::size_t randomLength = 6;
    if (name.size() != prefix.size() + randomLength || !name.starts_with(prefix)) return false;
    const std::string_view ending = name.substr(prefix.size());
    return std::all_of(ending.begin(), ending.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

void writePieces(FileSystem& fileSystem, const std::filesystem::path& path, std::span<const std::string_view> pieces) {
    // Renamed over a link, the new file would take the link's place and leave
    // the file it pointed at behind: the temporary file goes beside the target.
    const std::filesystem::path target = fileSystem.writeTarget(path);
    const std::filesystem::path folder = folderOf(target);
    const OpenFile temporary = fileSystem.createTemporaryFile(folder, temporaryPrefix(target));
    bool isOpen = true;
    try {
        fileSystem.keepAccessOf(temporary, target);
        for (const std::string_view piece : pieces) fileSystem.write(temporary, piece);
        fileSystem.flush(temporary);
        isOpen = false; // close releases the descriptor even when it fails
        fileSystem.close(temporary);
        fileSystem.replace(temporary.path, target);
    } catch (...) {
        if (isOpen) {
            try {
                fileSystem.close(temporary);
            } catch (...) {
                // The first error is the one worth reporting.
            }
        }
        fileSystem.removeQuietly(temporary.path);
        throw;
    }
    // The new document is in place; this makes the rename survive a power loss.
    fileSystem.flushFolder(folder);
}

} // namespace

void writeAtomically(FileSystem& fileSystem, const std::filesystem::path& path, std::string_view bytes) {
    const std::string_view pieces[] = {bytes};
    writePieces(fileSystem, path, pieces);
}

void writeAtomically(FileSystem& fileSystem, const std::filesystem::path& path, std::span<const std::string> pieces) {
    const std::vector<std::string_view> views(pieces.begin(), pieces.end());
    writePieces(fileSystem, path, views);
}

void removeLeftoverTemporaryFiles(FileSystem& fileSystem, const std::filesystem::path& path) noexcept {
    try {
        const std::filesystem::path target = fileSystem.writeTarget(path);
        const std::string prefix = temporaryPrefix(target);
        std::vector<std::filesystem::path> leftovers;
        std::error_code error;
        std::filesystem::directory_iterator entries(folderOf(target), error);
        for (const std::filesystem::directory_iterator end; !error && entries != end; entries.increment(error)) {
            const std::filesystem::directory_entry& entry = *entries;
            if (!isTemporaryName(entry.path().filename().string(), prefix)) continue;
            std::error_code statusError;
            // Never follow a link: only a file a write itself created is ours.
            if (entry.symlink_status(statusError).type() == std::filesystem::file_type::regular) {
                leftovers.push_back(entry.path());
            }
        }
        // Removed after the listing, which may otherwise skip or repeat names.
        for (const std::filesystem::path& path : leftovers) fileSystem.removeQuietly(path);
    } catch (...) {
        // Clean-up only: a folder that can't be listed keeps its files.
    }
}

} // namespace bramlo
