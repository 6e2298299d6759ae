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

// Puts the finished temporary file at the target. Must not throw once the
// temporary file's name no longer leads to the new document: a failure
// removes what is at that name.
using Placement = std::function<void(const std::filesystem::path& temporary, const std::filesystem::path& target)>;

void writePieces(FileSystem& fileSystem, const std::filesystem::path& path, std::span<const std::string_view> pieces,
                 const Placement& place) {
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
        place(temporary.path, target);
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

Placement replacing(FileSystem& fileSystem) {
    return [&fileSystem](const std::filesystem::path& temporary, const std::filesystem::path& target) {
        fileSystem.replace(temporary, target);
    };
}

// What came out from under the new file, now at `at`: removed when it is the
// file expected there, else moved to `keepAs` (left at `at` when that fails).
// Never throws: the new document is in place already.
std::optional<std::filesystem::path> keepDisplaced(FileSystem& fileSystem, const std::filesystem::path& at,
                                                   const std::filesystem::path& keepAs,
                                                   const ExpectedFile& isExpected) noexcept {
    try {
        const FileState state = fileSystem.examine(at);
        if (state.kind == FileState::Kind::missing) return std::nullopt;
        if (isExpected(state)) {
            fileSystem.removeQuietly(at);
            return std::nullopt;
        }
    } catch (...) {
        // What can't be examined is kept.
    }
    try {
        fileSystem.moveWithoutReplacing(at, keepAs);
        return keepAs;
    } catch (...) {
        return at;
    }
}

// Where names can't be swapped: what stands at the target is moved to
// `keepAs` first, so no file that arrives can be replaced unseen, and the new
// one is moved in only where nothing has come back since. For that moment the
// target's name leads nowhere. When the new file can't be moved in, the old
// one goes back where nothing took its place, and the error is thrown.
std::optional<std::filesystem::path> placeWithoutExchange(FileSystem& fileSystem,
                                                          const std::filesystem::path& temporary,
                                                          const std::filesystem::path& target,
                                                          const std::filesystem::path& keepAs,
                                                          const ExpectedFile& isExpected) {
    bool movedAway = true;
    try {
        fileSystem.moveWithoutReplacing(target, keepAs);
    } catch (const std::system_error& error) {
        if (error.code() != std::errc::no_such_file_or_directory) throw;
        movedAway = false;
    }
    try {
        fileSystem.moveWithoutReplacing(temporary, target);
    } catch (...) {
        if (movedAway) {
            try {
                fileSystem.moveWithoutReplacing(keepAs, target);
            } catch (...) {
                // Another file stands there now; the old one stays at keepAs.
            }
        }
        throw;
    }
    if (!movedAway) return std::nullopt;
    return keepDisplaced(fileSystem, keepAs, keepAs, isExpected);
}

} // namespace

void writeAtomically(FileSystem& fileSystem, const std::filesystem::path& path, std::string_view bytes) {
    const std::string_view pieces[] = {bytes};
    writePieces(fileSystem, path, pieces, replacing(fileSystem));
}

void writeAtomically(FileSystem& fileSystem, const std::filesystem::path& path, std::span<const std::string> pieces) {
    const std::vector<std::string_view> views(pieces.begin(), pieces.end());
    writePieces(fileSystem, path, views, replacing(fileSystem));
}

std::optional<std::filesystem::path> writeAtomicallyKeepingDisplaced(FileSystem& fileSystem,
                                                                     const std::filesystem::path& path,
                                                                     std::span<const std::string> pieces,
                                                                     const std::filesystem::path& keepAs,
                                                                     const ExpectedFile& isExpected) {
    std::optional<std::filesystem::path> kept;
    const Placement place = [&](const std::filesystem::path& temporary, const std::filesystem::path& target) {
        // A file that appears between a failed swap and the move that
        // doesn't replace is swapped with in the next round.
        constexpr int rounds = 3;
        for (int round = 1;; ++round) {
            try {
                fileSystem.exchange(temporary, target);
                kept = keepDisplaced(fileSystem, temporary, keepAs, isExpected);
                return;
            } catch (const std::system_error& error) {
                if (cannotExchange(error.code())) {
                    kept = placeWithoutExchange(fileSystem, temporary, target, keepAs, isExpected);
                    return;
                }
                if (error.code() != std::errc::no_such_file_or_directory) throw;
            }
            try {
                fileSystem.moveWithoutReplacing(temporary, target);
                return;
            } catch (const std::system_error& error) {
                if (error.code() != std::errc::file_exists || round == rounds) throw;
            }
        }
    };
    const std::vector<std::string_view> views(pieces.begin(), pieces.end());
    writePieces(fileSystem, path, views, place);
    return kept;
}



void exchangeNames(FileSystem& fileSystem, const std::filesystem::path& first, const std::filesystem::path& second,
                   const std::filesystem::path& interim) {
    try {
        fileSystem.exchange(first, second);
        return;
    } catch (const std::system_error& error) {
        if (!cannotExchange(error.code())) throw;
    }
    fileSystem.moveWithoutReplacing(second, interim);
    try {
        fileSystem.moveWithoutReplacing(first, second);
    } catch (...) {
        fileSystem.moveWithoutReplacing(interim, second);
        throw;
    }
    fileSystem.moveWithoutReplacing(interim, first);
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
