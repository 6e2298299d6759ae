#include "AppCore/SettingsStore.h"

#include "AppCore/DecimalNumber.h"
#include "AppCore/Log.h"
#include "Persistence/StoreLocation.h"
#include "Support/AtomicFileWrite.h"
#include "Support/BoundedJsonParse.h"
#include "Support/SetAsideName.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace bramlo {
namespace {

bool isAbsolute(const std::optional<std::string>& path) {
    return path && !path->empty() && std::filesystem::path(*path).is_absolute();
}

std::optional<SettingsValue> fromJson(const nlohmann::json& value) {
    if (value.is_boolean()) return SettingsValue(value.get<bool>());
    if (value.is_number()) return SettingsValue(value.get<double>());
    if (value.is_string()) return SettingsValue(value.get<std::string>());
    // Anything else (null, lists, objects) is no setting of ours; it stays in the file untouched.
    return std::nullopt;
}

nlohmann::json toJson(const SettingsValue& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

std::optional<bool> booleanFromText(std::string_view text) {
    if (text == "YES" || text == "true" || text == "1") return true;
    if (text == "NO" || text == "false" || text == "0") return false;
    return std::nullopt;
}

bool isNotDamage(std::error_code code) {
    return code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
           code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory;
}

} // namespace

ConfigEnvironment ConfigEnvironment::current() {
    ConfigEnvironment environment;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && *configHome != '\0') environment.xdgConfigHome = configHome;
    environment.home = XdgEnvironment::current().home;
    return environment;
}

SettingsStore::SettingsStore(std::filesystem::path file, const std::vector<std::string>& arguments,
                             std::shared_ptr<FileSystem> fileSystem, Clock clock)
    : file_(std::move(file)), arguments_(argumentValues(arguments)), fileSystem_(std::move(fileSystem)),
      clock_(std::move(clock)) {
    open();
}

std::filesystem::path SettingsStore::defaultFile(const ConfigEnvironment& environment) {
    // A relative XDG path is invalid and must be ignored.
    if (isAbsolute(environment.xdgConfigHome)) {
        return std::filesystem::path(*environment.xdgConfigHome) / folderName / fileName;
    }
    if (isAbsolute(environment.home))
        return std::filesystem::path(*environment.home) / ".config" / folderName / fileName;
    throw std::runtime_error(
        "The folder for the program's settings couldn't be found: neither XDG_CONFIG_HOME nor HOME names an absolute "
        "folder.");
}

std::map<std::string, std::string, std::less<>>
SettingsStore::argumentValues(const std::vector<std::string>& arguments) {
    std::map<std::string, std::string, std::less<>> values;
    // The program's path comes first and is no option.
    std::size_t i = 1;
    while (i + 1 < arguments.size()) {
        const std::string& argument = arguments[i];
        if (argument.size() > 1 && argument.front() == '-') {
            values.try_emplace(argument.substr(1), arguments[i + 1]);
            i += 2;
        } else {
            ++i;
        }
    }
    return values;
}

void SettingsStore::open() {
    try {
        if (!fileSystem_->exists(file_)) return;
        // A few dozen keys; far larger is damage (or a device put in its place).
        constexpr std::size_t largestFile = std::size_t(16) << 20;
        constexpr std::size_t largestTree = std::size_t(256) << 20;
        const std::string text = fileSystem_->readFile(file_, largestFile);
        nlohmann::json document = Json::parseBounded(text, {64, Json::treeBytesFor(text.size(), largestTree)});
        if (!document.is_object()) throw std::invalid_argument("the settings are not a JSON object");
        document_ = std::move(document);
    } catch (const std::system_error& error) {
        wasReset_ = true;
        if (isNotDamage(error.code())) {
            keepUnreadable(error);
            return;
        }
        Log::app().error("The settings file can't be read (%{public}s); using the defaults", error.what());
        setAside();
    } catch (const std::exception& error) {
        Log::app().error("The settings file can't be read (%{public}s); using the defaults", error.what());
        wasReset_ = true;
        setAside();
    }
}

// A file another user owns, or one kept from us by its mode, or a link whose
// file isn't there (a dotfiles folder not mounted yet) holds the user's
// settings all the same: it stays where it is, untouched, and nothing of this
// run is written over it.
void SettingsStore::keepUnreadable(const std::system_error& error) {
    mayWrite_ = false;
    keptUnreadable_ = error.code().message();
    Log::app().error("The settings file can't be read (%{public}s); using the defaults and leaving it as it is, so "
                     "changes to the settings won't be saved",
                     error.what());
}

void SettingsStore::setAside() {
    const std::filesystem::path aside = setAsidePath(file_, clock_());
    try {
        // Never over an existing file: an earlier damaged copy stays too.
        fileSystem_->moveWithoutReplacing(file_, aside);
        movedAsideTo_ = aside;
        Log::app().error("The damaged settings file was moved to %{public}s", aside.string());
    } catch (const std::exception& error) {
        // The damaged file stays where it is, and nothing may overwrite it.
        mayWrite_ = false;
        Log::app().error("The damaged settings file couldn't be moved aside (%{public}s); changes to the settings "
                         "won't be saved until Bramlo starts again",
                         error.what());
    }
}

std::optional<SettingsValue> SettingsStore::value(std::string_view key) const {
    if (const auto argument = arguments_.find(key); argument != arguments_.end())
        return SettingsValue(argument->second);
    const auto stored = document_.find(key);
    if (stored == document_.end()) return std::nullopt;
    return fromJson(*stored);
}

std::optional<std::string> SettingsStore::string(std::string_view key) const {
    auto text = ofKind<std::string>(value(key));
    if (!text) reportWrongKind(key, "text");
    return text;
}

std::optional<double> SettingsStore::number(std::string_view key) const {
    std::optional<double> number;
    if (const auto argument = arguments_.find(key); argument != arguments_.end()) {
        number = parseDecimalNumber(argument->second);
    } else {
        number = ofKind<double>(value(key));
    }
    if (!number) reportWrongKind(key, "number");
    return number;
}

std::optional<bool> SettingsStore::boolean(std::string_view key) const {
    std::optional<bool> flag;
    if (const auto argument = arguments_.find(key); argument != arguments_.end()) {
        flag = booleanFromText(argument->second);
    } else {
        flag = ofKind<bool>(value(key));
    }
    if (!flag) reportWrongKind(key, "yes/no");
    return flag;
}

template <typename Kind>
std::optional<Kind> SettingsStore::ofKind(const std::optional<SettingsValue>& found) {
    if (!found) return std::nullopt;
    if (const auto* value = std::get_if<Kind>(&*found)) return *value;
    return std::nullopt;
}

// Called when no value of the asked kind came: says so once per key when the
// key is there all the same, since the default then takes its place silently.
void SettingsStore::reportWrongKind(std::string_view key, std::string_view wanted) const {
    const bool present = arguments_.contains(key) || document_.contains(key);
    if (!present || reportedKeys_.contains(key)) return;
    reportedKeys_.emplace(key);
    Log::app().error("The setting %{public}s isn't a %{public}s; it is ignored and the default used", key, wanted);
}

void SettingsStore::set(std::string_view key, const SettingsValue& value) {
    if (const auto* number = std::get_if<double>(&value); number && !std::isfinite(*number)) {
        Log::app().error("The setting %{public}s wasn't stored: its number isn't finite", key);
        return;
    }
    nlohmann::json json = toJson(value);
    const auto stored = document_.find(key);
    // The same value again changes nothing on disk, and every write is
    // flushed to it; a write that failed before is still owed, though.
    if (stored != document_.end() && *stored == json && !hasUnsavedChanges_) return;
    document_[std::string(key)] = std::move(json);
    save();
}

void SettingsStore::remove(std::string_view key) {
    const auto stored = document_.find(key);
    if (stored == document_.end() && !hasUnsavedChanges_) return;
    if (stored != document_.end()) document_.erase(stored);
    save();
}

void SettingsStore::save() {
    hasUnsavedChanges_ = true;
    if (!mayWrite_) return;
    try {
        fileSystem_->createFolders(file_.parent_path());
        // A text that isn't UTF-8 can't go into JSON as it is; it is written with
        // replacement characters rather than blocking every later save.
        const std::string bytes = document_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        writeAtomically(*fileSystem_, file_, bytes);
        hasUnsavedChanges_ = false;
    } catch (const std::exception& error) {
        Log::app().error("The settings couldn't be saved (%{public}s); they are kept until the next change",
                         error.what());
    }
}

} // namespace bramlo
