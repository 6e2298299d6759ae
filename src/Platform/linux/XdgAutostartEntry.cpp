/*
 * Manages an XDG autostart desktop entry for this program through an injected FileSystem.
 * userEntryFile and forThisProgram decide where the entry lives and which executable it runs.
 * contents builds the entry text, and state reads it back with a small parser of the [Desktop
 * Entry] group. registerItem writes the entry atomically and unregisterItem removes it. Without an
 * entry path, state reports notFound, registerItem throws and unregisterItem does nothing.
 * Failures surface as std::runtime_error with a message meant for the user.
 */
#include "Platform/linux/XdgAutostartEntry.h"

#include "Platform/linux/DesktopEntryExec.h"
#include "Support/AtomicFileWrite.h"
#include "Support/PosixFileSystem.h"

#include <cstdlib>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace bramlo {
namespace {

// Null, empty and relative values all count as unset.
std::optional<std::filesystem::path> absoluteFolder(const char* value) {
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt; // relative XDG paths are invalid and ignored
    return path;
}

// The value of `key` in the [Desktop Entry] group, as written.
std::optional<std::string> entryValue(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    bool inEntryGroup = false;
    // CRLF endings are trimmed and comments and blank lines skipped. Each group header decides
    // whether the keys after it count. The first matching key wins.
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inEntryGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntryGroup) continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        // Spaces before and after the '=' are dropped, so "Hidden = true" gives "true". The value
        // is otherwise taken as written, and a key with a locale suffix such as "Hidden[de]"
        // doesn't match.
        std::string name = line.substr(0, equals);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name != key) continue;
        std::size_t start = equals + 1;
        while (start < line.size() && line[start] == ' ') ++start;
        return line.substr(start);
    }
    return std::nullopt;
}

} // namespace

XdgAutostartEntry::XdgAutostartEntry(std::shared_ptr<FileSystem> fileSystem,
                                     std::optional<std::filesystem::path> entryFile, std::filesystem::path program)
    : fileSystem_(std::move(fileSystem)), entryFile_(std::move(entryFile)), program_(std::move(program)) {}

std::optional<std::filesystem::path> XdgAutostartEntry::userEntryFile(const char* xdgConfigHome, const char* home) {
    std::optional<std::filesystem::path> config = absoluteFolder(xdgConfigHome);
    if (!config) {
        const auto homeFolder = absoluteFolder(home);
        // With neither variable usable, the entry has nowhere to go.
        if (!homeFolder) return std::nullopt;
        config = *homeFolder / ".config";
    }
    // With XDG_CONFIG_HOME unset and HOME "/home/u", this gives
    // /home/u/.config/autostart/bramlo.desktop.
    return *config / "autostart" / "bramlo.desktop";
}

std::shared_ptr<XdgAutostartEntry> XdgAutostartEntry::forThisProgram() {
    std::error_code error;
    // Resolved, so the entry names the real executable and not a link to it.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    auto entryFile = userEntryFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // Without a resolved executable there would be nothing to put on the Exec line, so start at
    // login is reported unavailable instead.
    if (error) entryFile.reset();
    return std::make_shared<XdgAutostartEntry>(PosixFileSystem::shared(), std::move(entryFile), std::move(program));
}

std::string XdgAutostartEntry::contents(const std::filesystem::path& program) {
    // Only the program's own path goes on the command line, never anything the user typed.
    // GLib checks that the program exists before it expands "%%" to "%", and so
    // drops an entry whose program path holds a "%": there `env` runs it instead.
    std::vector<std::string> command{program.string()};
    // "/opt/a%b/bramlo" becomes the command env /opt/a%b/bramlo.
    if (program.string().find('%') != std::string::npos) command.insert(command.begin(), "env");
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Bramlo\n"
           "Comment=Reminders from a buddy at the edge of the screen\n"
           "Exec=" +
           desktopEntryExec(command) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

LoginItemState XdgAutostartEntry::state() {
    if (!entryFile_) return LoginItemState::notFound;
    try {
        // Any exception from the file system, here or in the read below, lands in the catch and
        // gives notFound.
        if (!fileSystem_->exists(*entryFile_)) return LoginItemState::notRegistered;
        // An entry is a dozen short lines.
        constexpr std::size_t largestEntry = 1 << 20;
        const std::string text = fileSystem_->readFile(*entryFile_, largestEntry);
        // The desktop's own startup settings switch an entry off this way.
        if (entryValue(text, "Hidden") == "true") return LoginItemState::notRegistered;
        if (entryValue(text, "X-GNOME-Autostart-enabled") == "false") return LoginItemState::notRegistered;
        return LoginItemState::enabled;
    } catch (const std::exception&) {
        return LoginItemState::notFound;
    }
}

void XdgAutostartEntry::registerItem() {
    if (!entryFile_) {
        throw std::runtime_error("Start at login isn't available: neither XDG_CONFIG_HOME nor HOME names a folder.");
    }
    try {
        const std::string text = contents(program_);
        // The autostart folder may not exist yet.
        fileSystem_->createFolders(entryFile_->parent_path());
        writeAtomically(*fileSystem_, *entryFile_, text);
    } catch (const std::exception& error) {
        // The cause is appended, so the caller can show one message that says both what failed and
        // why.
        throw std::runtime_error(std::string("Start at login couldn't be turned on. ") + error.what());
    }
}

void XdgAutostartEntry::unregisterItem() {
    // No path means no entry could have been written, so turning off has nothing to do.
    if (!entryFile_) return;
    std::error_code error;
    // Removing a file that is already gone sets no error, so turning off twice succeeds.
    std::filesystem::remove(*entryFile_, error);
    if (error) {
        throw std::runtime_error("Start at login couldn't be turned off. The file \"" + entryFile_->string() +
                                 "\" couldn't be removed: " + error.message());
    }
}

} // namespace bramlo
