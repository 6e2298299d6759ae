#include "Support/AtomicFileWrite.h"

#include <string>

namespace bramlo {

void writeAtomically(FileSystem& fileSystem, const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // Hidden, and named after the target, so a left-over after a crash is recognisable.
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += '.';
    const OpenFile temporary = fileSystem.createTemporaryFile(folder, prefix);
    bool isOpen = true;
    try {
        fileSystem.write(temporary, bytes);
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

} // namespace bramlo
