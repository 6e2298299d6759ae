#pragma once

#include "Support/Date.h"
#include "Support/FileSystem.h"
#include "Support/PosixFileSystem.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace bramlo {

// A stored setting: a text, a number or a yes/no, never one read as another.
using SettingsValue = std::variant<bool, double, std::string>;

// The two values the settings folder is found from.
struct ConfigEnvironment {
    std::optional<std::string> xdgConfigHome; // $XDG_CONFIG_HOME
    std::optional<std::string> home;          // $HOME, else the user's home from the password database

    // This process's values.
    static ConfigEnvironment current();
};

// The user's preferences as typed keys and values: the JSON object in
// $XDG_CONFIG_HOME/Bramlo/settings.json. The file is read once, when the store
// opens; every change rewrites it atomically (folder owner-only, file 0600).
//
// The program's "-key value" launch arguments lie over the file, read-only:
// while an argument names a key, reading the key gives the argument's text
// (read as a number or a yes/no when asked for one), and writing the key still
// goes to the file underneath.
//
// Nothing here throws after construction. A file that can't be read or isn't a
// JSON object is moved aside ("settings.corrupt-<UTC time>.json") and the
// store starts empty; the first change then writes a fresh file. A file we may
// not read, or a link whose file isn't there, is no damage: it stays where it
// is, the store starts empty, and nothing is written over it in this run. A write that
// fails keeps the value in memory and is logged; the next write saves it too.
// Main thread only.
class SettingsStore {
public:
    using Clock = std::function<Date()>;

    static constexpr const char* folderName = "Bramlo";
    static constexpr const char* fileName = "settings.json";

    // Opens the store on the settings file at `file` (which need not exist yet).
    explicit SettingsStore(std::filesystem::path file, const std::vector<std::string>& arguments = {},
                           std::shared_ptr<FileSystem> fileSystem = PosixFileSystem::shared(), Clock clock = Date::now);

    // $XDG_CONFIG_HOME/Bramlo/settings.json, or ~/.config/Bramlo/settings.json
    // when that is unset, empty or not absolute. Throws when neither names an
    // absolute folder.
    static std::filesystem::path defaultFile(const ConfigEnvironment& environment = ConfigEnvironment::current());

    // The "-key value" pairs of a program's arguments (the program's path
    // first): each argument that starts with "-" names a key whose value is the
    // argument after it, whatever that looks like; the first of two counts.
    static std::map<std::string, std::string, std::less<>> argumentValues(const std::vector<std::string>& arguments);

    const std::filesystem::path& file() const { return file_; }

    // The argument's text when an argument names the key, else the stored value.
    std::optional<SettingsValue> value(std::string_view key) const;
    // The value when it is of the asked kind, else nothing. An argument's text
    // reads as a number when it is a plain decimal number, and as a yes/no
    // when it is "YES", "true" or "1" (yes) or "NO", "false" or "0" (no).
    std::optional<std::string> string(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;

    // Stores the value and rewrites the file, also when the value is unchanged.
    // A number that isn't finite isn't stored (JSON has no place for it).
    void set(std::string_view key, const SettingsValue& value);
    void remove(std::string_view key);

    // Whether the file couldn't be read at opening, so the defaults took its
    // place; and where it was moved then, none when it couldn't be moved.
    bool wasReset() const { return wasReset_; }
    const std::optional<std::filesystem::path>& movedAsideTo() const { return movedAsideTo_; }
    // Why the file couldn't be read when it was left where it was ("Permission
    // denied"); none when it was read or set aside.
    const std::optional<std::string>& keptUnreadable() const { return keptUnreadable_; }

    // Whether the latest change is only in memory: its write failed, or the
    // damaged file couldn't be moved aside and is kept from being overwritten.
    bool hasUnsavedChanges() const { return hasUnsavedChanges_; }

private:
    void open();
    void setAside();
    void keepUnreadable(const std::system_error& error);
    void save();
    template <typename Kind>
    static std::optional<Kind> ofKind(const std::optional<SettingsValue>& found);
    void reportWrongKind(std::string_view key, std::string_view wanted) const;

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> arguments_;
    std::shared_ptr<FileSystem> fileSystem_;
    Clock clock_;
    nlohmann::json document_ = nlohmann::json::object();
    // False while a file we may not write over sits at the path: a damaged one
    // that couldn't be moved aside, or one that couldn't be read.
    bool mayWrite_ = true;
    bool hasUnsavedChanges_ = false;
    bool wasReset_ = false;
    std::optional<std::filesystem::path> movedAsideTo_;
    std::optional<std::string> keptUnreadable_;
    // Keys whose value of the wrong kind was logged: each is said once, not at every read.
    mutable std::set<std::string, std::less<>> reportedKeys_;
};

} // namespace bramlo
