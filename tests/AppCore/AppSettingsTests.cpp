/*
 * Tests SettingsStore and AppSettings against real files in a temporary folder. File access goes
 * through a FailingFileSystem that can fail one chosen step, and log lines are recorded.
 * SettingsStore reads a JSON settings file, lays launch arguments over it, writes each change
 * through at once, and moves a damaged file aside under a name built from the injected clock;
 * AppSettings maps typed, observable settings onto it. The cases cover defaults, type checks,
 * permissions, links, pipes, unreadable or foreign files, failed writes that stay owed, developer
 * keys, and where the file lives.
 */
#include "AppCore/AppSettings.h"
#include "AppCore/DeveloperSettings.h"

#include "TestSupport/FailingFileSystem.h"
#include "TestSupport/RecordingLogSink.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/Unprivileged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace bramlo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::modeOf;
using testing::namesIn;
using testing::readFile;
using testing::writeFile;

// A fixed clock for the store, so the aside file name below is predictable.
const Date stamp = Date::fromUnixSeconds(1796499911); // 2026-12-05T19:45:11Z
// The name a damaged settings file is moved to, derived from stamp.
const char* const asideName = "settings.corrupt-2026-12-05T19-45-11Z.json";

class AppSettingsTest : public ::testing::Test {
protected:
    // The settings folder under the temporary root; nothing creates it until a test or a write
    // does.
    std::filesystem::path folder() const { return root / "Bramlo"; }
    std::filesystem::path file() const { return folder() / "settings.json"; }

    // Writes raw text, creating the folder first, so tests can plant valid or damaged files.
    void store(const std::string& json) {
        std::filesystem::create_directories(folder());
        writeFile(file(), json);
    }
    // Parses what is on disk, so comparisons go by JSON value rather than by text or key order.
    nlohmann::json stored() const { return nlohmann::json::parse(readFile(file())); }

    // Each call builds a new store that reads the file afresh, like a new launch. The first
    // argument stands for the program path.
    std::shared_ptr<SettingsStore> open(std::vector<std::string> arguments = {}) {
        return std::make_shared<SettingsStore>(file(), arguments, fileSystem, [] { return stamp; });
    }

    testing::TemporaryFolder root;
    std::shared_ptr<testing::FailingFileSystem> fileSystem = std::make_shared<testing::FailingFileSystem>();
    // Records log lines for the fixture's lifetime, so tests can assert exact messages and counts.
    testing::ScopedLogRecording logs;
};

// Reading alone must create no folder and log nothing.
TEST_F(AppSettingsTest, WithoutAFileEverySettingHasItsDefaultAndNothingIsWritten) {
    AppSettings settings(open());
    EXPECT_EQ(settings.personality().value(), Personality::playful);
    EXPECT_FALSE(settings.focusModeEnabled().value());
    EXPECT_EQ(settings.peekEdge().value(), PeekEdge::right);
    EXPECT_EQ(settings.selectedBuddyID().value(), "dav");
    EXPECT_EQ(settings.appIcon().value(), AppSettings::AppIconStyle::system);
    EXPECT_FALSE(settings.hasCompletedWelcome().value());
    EXPECT_FALSE(std::filesystem::exists(root / "Bramlo"));
    EXPECT_THAT(logs.sink->lines, IsEmpty());
}

TEST_F(AppSettingsTest, ReadsEveryStoredSetting) {
    store(R"({"personality": "calm", "focusModeEnabled": true, "peekEdge": "bottom", "selectedBuddyID": "veda",
              "appIcon": "dark", "hasCompletedWelcome": true})");
    AppSettings settings(open());
    EXPECT_EQ(settings.personality().value(), Personality::calm);
    EXPECT_TRUE(settings.focusModeEnabled().value());
    EXPECT_EQ(settings.peekEdge().value(), PeekEdge::bottom);
    EXPECT_EQ(settings.selectedBuddyID().value(), "veda");
    EXPECT_EQ(settings.appIcon().value(), AppSettings::AppIconStyle::dark);
    EXPECT_TRUE(settings.hasCompletedWelcome().value());
}

// Values must match exactly, including case and type. "Calm", "Left" and "DARK" are unknown texts
// and fall back silently; "true" and 1 are not yes/no values and are logged. The file is not
// rewritten.
TEST_F(AppSettingsTest, UnknownTextsAndWrongTypesReadAsDefaultsAndStayInTheFile) {
    const std::string original =
        R"({"personality": "Calm", "focusModeEnabled": "true", "peekEdge": "Left", "selectedBuddyID": 7,)"
        R"( "appIcon": "DARK", "hasCompletedWelcome": 1})";
    store(original);
    AppSettings settings(open());
    EXPECT_EQ(settings.personality().value(), Personality::playful);
    EXPECT_FALSE(settings.focusModeEnabled().value());
    EXPECT_EQ(settings.peekEdge().value(), PeekEdge::right);
    EXPECT_EQ(settings.selectedBuddyID().value(), "dav");
    EXPECT_EQ(settings.appIcon().value(), AppSettings::AppIconStyle::system);
    EXPECT_FALSE(settings.hasCompletedWelcome().value());
    EXPECT_EQ(readFile(file()), original);

    // Each value of the wrong kind is logged, by its key.
    EXPECT_THAT(logs.sink->lines,
                ElementsAre(HasSubstr("focusModeEnabled isn't a yes/no"), HasSubstr("selectedBuddyID isn't a text"),
                            HasSubstr("hasCompletedWelcome isn't a yes/no")));
}

// Two passes over the same keys show that a wrong-kind value is logged only on its first read and
// a missing key never, and that type errors do not count as a reset.
TEST_F(AppSettingsTest, ValuesOfTheWrongKindAreLoggedOnceAndMissingOnesNever) {
    store(R"({"flag": "yes", "count": true, "name": null, "list": [1]})");
    const auto defaults = open({"program", "-argFlag", "maybe", "-argCount", "ten"});
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(defaults->boolean("flag"), std::nullopt);
        EXPECT_EQ(defaults->number("count"), std::nullopt);
        EXPECT_EQ(defaults->string("name"), std::nullopt);
        EXPECT_EQ(defaults->boolean("list"), std::nullopt);
        EXPECT_EQ(defaults->boolean("argFlag"), std::nullopt);
        EXPECT_EQ(defaults->number("argCount"), std::nullopt);
        EXPECT_EQ(defaults->string("missing"), std::nullopt);
    }
    EXPECT_THAT(logs.sink->lines,
                ElementsAre(HasSubstr("flag isn't a yes/no"), HasSubstr("count isn't a number"),
                            HasSubstr("name isn't a text"), HasSubstr("list isn't a yes/no"),
                            HasSubstr("argFlag isn't a yes/no"), HasSubstr("argCount isn't a number")));
    EXPECT_FALSE(defaults->wasReset());
}

// Stored JSON types do not convert: true is no number, 1 is no boolean, "1" is only text, and null
// or an array gives no value at all.
TEST_F(AppSettingsTest, AStoredBooleanIsNotANumberAndANumberIsNotABoolean) {
    store(R"({"a": true, "b": 1, "c": "1", "d": null, "e": [true]})");
    const auto defaults = open();
    EXPECT_EQ(defaults->boolean("a"), true);
    EXPECT_EQ(defaults->number("a"), std::nullopt);
    EXPECT_EQ(defaults->number("b"), 1.0);
    EXPECT_EQ(defaults->boolean("b"), std::nullopt);
    EXPECT_EQ(defaults->string("c"), "1");
    EXPECT_EQ(defaults->number("c"), std::nullopt);
    EXPECT_EQ(defaults->value("d"), std::nullopt);
    EXPECT_EQ(defaults->value("e"), std::nullopt);
}

// Every setter rewrites the whole file at once, the folder with mode 0700 and the file with 0600,
// and leaves nothing else beside it.
TEST_F(AppSettingsTest, EveryChangeIsWrittenThroughAtOnceOwnerOnly) {
    AppSettings settings(open());
    settings.setPersonality(Personality::calm);
    settings.setFocusModeEnabled(true);
    settings.setPeekEdge(PeekEdge::left);
    settings.setSelectedBuddyID("nobody-has-this-id");
    settings.setAppIcon(AppSettings::AppIconStyle::light);
    settings.setHasCompletedWelcome(true);
    EXPECT_EQ(stored(), nlohmann::json::parse(R"({"personality": "calm", "focusModeEnabled": true,
        "peekEdge": "left", "selectedBuddyID": "nobody-has-this-id", "appIcon": "light",
        "hasCompletedWelcome": true})"));
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(file()), 0600u);
    EXPECT_THAT(namesIn(folder()), ElementsAre("settings.json"));

    // A second start reads back what was written.
    AppSettings again(open());
    EXPECT_EQ(again.selectedBuddyID().value(), "nobody-has-this-id");
    EXPECT_EQ(again.peekEdge().value(), PeekEdge::left);
}

// The stored "Left" reads as the default right. Setting right is therefore no change to observers,
// yet it still writes the exact text "right".
TEST_F(AppSettingsTest, AnEqualValueIsWrittenButNobodyIsTold) {
    store(R"({"peekEdge": "Left"})");
    AppSettings settings(open());
    int changes = 0;
    settings.peekEdge().observe([&] { ++changes; });

    settings.setPeekEdge(PeekEdge::right);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(stored()["peekEdge"], "right");

    settings.setPeekEdge(PeekEdge::bottom);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(settings.peekEdge().value(), PeekEdge::bottom);
}

// Unknown keys, nested values included, survive a rewrite unchanged.
TEST_F(AppSettingsTest, KeysTheSettingsDoNotKnowSurviveAWrite) {
    store(R"({"lastUpdateCheck": 818000000.5, "somethingElse": [1, {"x": null}]})");
    AppSettings settings(open());
    settings.setHasCompletedWelcome(true);
    EXPECT_EQ(stored()["lastUpdateCheck"], 818000000.5);
    EXPECT_EQ(stored()["somethingElse"], nlohmann::json::parse(R"([1, {"x": null}])"));
}

// Arguments override the file on reading only. For a repeated option the first wins ("left" over
// "right"), and "YES" reads as true. Writing changes the file underneath while the argument keeps
// winning.
TEST_F(AppSettingsTest, LaunchArgumentsLieOverTheFileWithoutChangingIt) {
    store(R"({"peekEdge": "bottom", "focusModeEnabled": false, "BramloDebugFPS": 24})");
    const auto defaults = open({"/usr/bin/bramlo", "-peekEdge", "left", "-focusModeEnabled", "YES", "-peekEdge",
                                "right", "-BramloRenderMode", "group"});
    AppSettings settings(defaults);
    EXPECT_EQ(settings.peekEdge().value(), PeekEdge::left);
    EXPECT_TRUE(settings.focusModeEnabled().value());
    EXPECT_EQ(defaults->string("BramloRenderMode"), "group");
    EXPECT_EQ(defaults->number("BramloDebugFPS"), 24.0);

    // Writing goes to the file underneath; the argument still wins on reading.
    settings.setPeekEdge(PeekEdge::bottom);
    EXPECT_EQ(stored()["peekEdge"], "bottom");
    EXPECT_EQ(defaults->string("peekEdge"), "left");
}

// An argument is text, and it reads as a number or a boolean only when the whole text is one. "
// 30" with a space and "nan" are no numbers, "yes" is no boolean, and value() keeps the raw "30".
TEST_F(AppSettingsTest, ArgumentTextsReadAsNumbersAndBooleansOnlyWhenTheyAreOne) {
    const auto defaults = open(
        {"bramlo", "-BramloDebugFPS", "30", "-spaced", " 30", "-flag", "true", "-other", "yes", "-nan", "nan"});
    EXPECT_EQ(defaults->number("BramloDebugFPS"), 30.0);
    EXPECT_EQ(defaults->value("BramloDebugFPS"), SettingsValue(std::string("30")));
    EXPECT_EQ(defaults->number("spaced"), std::nullopt);
    EXPECT_EQ(defaults->boolean("flag"), true);
    EXPECT_EQ(defaults->boolean("other"), std::nullopt);
    EXPECT_EQ(defaults->number("nan"), std::nullopt);
}

// The first word is the program and is skipped. "-a" takes the next word even though it starts
// with a dash, "loose" and a bare "-" pair with nothing, a repeated "-c" keeps its first value 3,
// and a trailing "-last" with no word after it is dropped.
TEST(SettingsArgumentsTest, PairsEachOptionWithTheArgumentAfterIt) {
    const auto values = SettingsStore::argumentValues(
        {"-notAKeyBecauseItIsTheProgram", "loose", "-a", "-b", "-c", "3", "-", "x", "-c", "4", "-last"});
    EXPECT_THAT(values, ElementsAre(std::pair<const std::string, std::string>{"a", "-b"},
                                    std::pair<const std::string, std::string>{"c", "3"}));
}

// Truncated JSON is renamed to the stamped aside name, two lines are logged, and wasReset and
// movedAsideTo report the move. A fresh file appears only on the first change and holds just that
// change.
TEST_F(AppSettingsTest, ADamagedFileIsSetAsideAndTheFirstChangeWritesAFreshOne) {
    store("{\"personality\": \"calm\", ");
    AppSettings settings(open());
    EXPECT_EQ(settings.personality().value(), Personality::playful);
    EXPECT_THAT(namesIn(folder()), ElementsAre(asideName));
    EXPECT_EQ(readFile(folder() / asideName), "{\"personality\": \"calm\", ");
    ASSERT_EQ(logs.sink->lines.size(), 2u);
    EXPECT_THAT(logs.sink->lines[0], HasSubstr("app error: The settings file can't be read"));
    EXPECT_THAT(logs.sink->lines[1], HasSubstr(asideName));
    EXPECT_TRUE(settings.defaults().wasReset());
    EXPECT_EQ(settings.defaults().movedAsideTo(), folder() / asideName);

    settings.setAppIcon(AppSettings::AppIconStyle::dark);
    EXPECT_EQ(stored(), nlohmann::json::parse(R"({"appIcon": "dark"})"));
    EXPECT_THAT(namesIn(folder()), ElementsAre(asideName, "settings.json"));
}

TEST_F(AppSettingsTest, AFileThatIsNoObjectIsSetAsideToo) {
    // Valid JSON, but nested beyond any settings file: its tree could exhaust memory.
    const std::string deep = "{\"x\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    // Each input is unusable as a settings file: JSON that is not an object, empty text, a byte
    // that is invalid UTF-8 inside a string, and nesting 100,000 levels deep.
    for (const std::string damaged : {"[1, 2]", "\"calm\"", "", "{\"personality\": \"\xff\"}", deep.c_str()}) {
        SCOPED_TRACE(damaged.substr(0, 40));
        // Clears the folder so each case starts with only the planted file and a single aside
        // name.
        std::filesystem::remove_all(folder());
        store(damaged);
        AppSettings settings(open());
        EXPECT_EQ(settings.personality().value(), Personality::playful);
        EXPECT_THAT(namesIn(folder()), ElementsAre(asideName));
    }
}

// A named pipe would hold the program in open() for good, and /dev/zero never ends.
TEST_F(AppSettingsTest, APipeOrADeviceInTheFilesPlaceIsSetAsideWithoutReadingIt) {
    // A FIFO, or a link to a device, is moved aside without being read, and the next change writes
    // a fresh regular file in its place.
    for (const char* kind : {"named pipe", "link to /dev/zero"}) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        if (std::string(kind) == "named pipe") ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
        else std::filesystem::create_symlink("/dev/zero", file());
        AppSettings settings(open());
        EXPECT_EQ(settings.personality().value(), Personality::playful);
        EXPECT_THAT(namesIn(folder()), ElementsAre(asideName));
        settings.setPersonality(Personality::calm);
        EXPECT_EQ(stored(), nlohmann::json::parse(R"({"personality": "calm"})"));
    }
}

// Settings kept in a dotfiles folder and linked into place stay there.
TEST_F(AppSettingsTest, ASettingsFileThatIsALinkStaysALink) {
    // The link is relative and resolves from the settings folder to root/dotfiles.
    std::filesystem::create_directories(root / "dotfiles");
    std::filesystem::create_directories(folder());
    writeFile(root / "dotfiles" / "bramlo.json", R"({"personality": "calm"})");
    std::filesystem::create_symlink("../dotfiles/bramlo.json", file());

    AppSettings settings(open());
    EXPECT_EQ(settings.personality().value(), Personality::calm);
    settings.setAppIcon(AppSettings::AppIconStyle::dark);

    // The write must go through the link to its target, leaving the link in place and no extra
    // files beside the target.
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    EXPECT_EQ(nlohmann::json::parse(readFile(root / "dotfiles" / "bramlo.json")),
              nlohmann::json::parse(R"({"personality": "calm", "appIcon": "dark"})"));
    EXPECT_THAT(namesIn(root / "dotfiles"), ElementsAre("bramlo.json"));
}

// When the damaged file can't be moved aside, the store must never write over it; the change stays
// in memory and is marked unsaved.
TEST_F(AppSettingsTest, ADamagedFileThatCannotBeMovedIsNeverOverwritten) {
    store("not json");
    fileSystem->failing = testing::FailingFileSystem::Step::moveWithoutReplacing;
    const auto defaults = open();
    AppSettings settings(defaults);
    // Only the step during construction fails. Later file operations work, so the untouched file
    // shows the store chose not to write.
    fileSystem->failing.reset();

    settings.setPersonality(Personality::calm);
    EXPECT_EQ(settings.personality().value(), Personality::calm);
    EXPECT_EQ(readFile(file()), "not json");
    EXPECT_TRUE(defaults->hasUnsavedChanges());
    EXPECT_THAT(logs.sink->lines.back(), HasSubstr("couldn't be moved aside"));
}

// A read failure with the double's default error counts as damage, and the file is moved aside.
TEST_F(AppSettingsTest, AFileThatCannotBeReadIsSetAside) {
    store(R"({"personality": "calm"})");
    fileSystem->failing = testing::FailingFileSystem::Step::readFile;
    AppSettings settings(open());
    EXPECT_EQ(settings.personality().value(), Personality::playful);
    EXPECT_THAT(namesIn(folder()), ElementsAre(asideName));
}

// A file kept from us, or a link whose file isn't there (a dotfiles folder not
// mounted yet), is no damage: moved aside, the user's settings would end up in
// a file called corrupt and a fresh one would take their place.
TEST_F(AppSettingsTest, AFileWeMayNotReadStaysUntouchedAndNothingIsWrittenOverIt) {
    struct Case {
        const char* name;
        std::optional<int> readError; // else a dangling link
    };
    // EACCES and EPERM come from the FailingFileSystem; the dangling link reaches the real file
    // system and fails with ENOENT.
    for (const Case& c : {Case{"permission denied", EACCES}, Case{"not permitted", EPERM},
                          Case{"link to a missing file", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder());
        if (c.readError) {
            store(R"({"personality": "calm"})");
            fileSystem->failing = testing::FailingFileSystem::Step::readFile;
            fileSystem->error = *c.readError;
        } else {
            std::filesystem::create_directories(folder());
            std::filesystem::create_symlink("../unmounted/settings.json", file());
        }
        const auto defaults = open();
        AppSettings settings(defaults);
        fileSystem->failing.reset();

        EXPECT_EQ(settings.personality().value(), Personality::playful);
        EXPECT_TRUE(defaults->wasReset());
        EXPECT_EQ(defaults->movedAsideTo(), std::nullopt);
        const int error = c.readError.value_or(ENOENT);
        // keptUnreadable holds the system message for that error.
        EXPECT_EQ(defaults->keptUnreadable(), std::generic_category().message(error));
        // Later changes are kept in memory and owed, but the file or the link stays exactly as it
        // was.
        settings.setPeekEdge(PeekEdge::left);
        EXPECT_EQ(settings.peekEdge().value(), PeekEdge::left);
        EXPECT_TRUE(defaults->hasUnsavedChanges());
        EXPECT_THAT(namesIn(folder()), ElementsAre("settings.json"));
        if (c.readError) {
            EXPECT_EQ(readFile(file()), R"({"personality": "calm"})");
        } else {
            EXPECT_TRUE(std::filesystem::is_symlink(file()));
        }
        EXPECT_THAT(logs.sink->lines.back(), HasSubstr("leaving it as it is"));
    }
}

TEST_F(AppSettingsTest, ASettingsFileOfAnotherUserIsLeftAsItIs) {
    store(R"({"personality": "calm"})");
    // Root's file with mode 0600 where the tests run as root; else our own
    // file with no permission at all, which stops its owner just the same.
    ASSERT_EQ(::chmod(file().c_str(), ::geteuid() == 0 ? 0600 : 0000), 0);
    // runWithoutPrivileges runs the lambda without privileges and returns its text, where empty
    // means success. The store must mark the file unreadable and must not write over it.
    const std::string failure = testing::runWithoutPrivileges(
        root.path(),
        [&]() -> std::string {
            SettingsStore defaults(file());
            if (!defaults.keptUnreadable()) return "not kept as unreadable";
            defaults.set("personality", std::string("playful"));
            return defaults.hasUnsavedChanges() ? "" : "written over";
        },
        file());
    // Restores readable permissions so the checks below can read the file.
    ASSERT_EQ(::chmod(file().c_str(), 0600), 0);
    EXPECT_EQ(failure, "");
    EXPECT_THAT(namesIn(folder()), ElementsAre("settings.json"));
    EXPECT_EQ(readFile(file()), R"({"personality": "calm"})");
}

// A failed replace keeps the new value in memory, logs once and leaves the old file. The next
// successful write saves both the owed change and the new one.
TEST_F(AppSettingsTest, AFailedWriteKeepsTheValueAndTheNextWriteSavesItToo) {
    store(R"({"personality": "calm"})");
    const auto defaults = open();
    AppSettings settings(defaults);

    fileSystem->failing = testing::FailingFileSystem::Step::replace;
    EXPECT_NO_THROW(settings.setPeekEdge(PeekEdge::left));
    EXPECT_EQ(settings.peekEdge().value(), PeekEdge::left);
    EXPECT_TRUE(defaults->hasUnsavedChanges());
    EXPECT_EQ(stored(), nlohmann::json::parse(R"({"personality": "calm"})"));
    ASSERT_EQ(logs.sink->lines.size(), 1u);
    EXPECT_THAT(logs.sink->lines[0], HasSubstr("app error: The settings couldn't be saved"));
    EXPECT_THAT(namesIn(folder()), ElementsAre("settings.json"));

    fileSystem->failing.reset();
    settings.setHasCompletedWelcome(true);
    EXPECT_FALSE(defaults->hasUnsavedChanges());
    EXPECT_EQ(stored(),
              nlohmann::json::parse(R"({"personality": "calm", "peekEdge": "left", "hasCompletedWelcome": true})"));
}

// Each write flushes the file to disk: setting what is already stored (the
// update check's bookkeeping, a settings window's initial values) writes
// nothing, unless an earlier write failed and is still owed.
TEST_F(AppSettingsTest, SettingWhatIsStoredWritesNothingUnlessAWriteIsOwed) {
    // The file is deleted after opening, so any write would recreate it. Setting values already
    // stored and removing a missing key must leave it absent.
    store(R"({"personality": "calm", "lastUpdateCheck": 5, "flag": true})");
    const auto defaults = open();
    std::filesystem::remove(file());
    defaults->set("personality", std::string("calm"));
    defaults->set("lastUpdateCheck", 5.0);
    defaults->set("flag", true);
    defaults->remove("missing");
    EXPECT_FALSE(std::filesystem::exists(file()));

    // A number is no boolean, even one that C would call equal.
    defaults->set("flag", 1.0);
    EXPECT_EQ(stored()["flag"], 1.0);

    // A failed write leaves the change owed. Setting the same value again after the file is
    // removed therefore still writes it out and clears the owed flag.
    fileSystem->failing = testing::FailingFileSystem::Step::replace;
    defaults->set("personality", std::string("playful"));
    fileSystem->failing.reset();
    std::filesystem::remove(file());
    defaults->set("personality", std::string("playful"));
    EXPECT_EQ(stored()["personality"], "playful");
    EXPECT_FALSE(defaults->hasUnsavedChanges());
}

// A plain file where the folder belongs makes creating the folder fail; the setter must log and
// keep the value instead of throwing.
TEST_F(AppSettingsTest, AFolderThatCannotBeCreatedIsLoggedNotThrown) {
    std::filesystem::create_directories(root.path());
    writeFile(root / "Bramlo", "a file where the folder should be");
    AppSettings settings(open());
    EXPECT_NO_THROW(settings.setFocusModeEnabled(true));
    EXPECT_TRUE(settings.focusModeEnabled().value());
    EXPECT_THAT(logs.sink->lines, ElementsAre(HasSubstr("The settings couldn't be saved")));
}

// Infinity has no JSON form, so the value is not stored and no file is written. Removing the only
// key later leaves an empty object.
TEST_F(AppSettingsTest, ANumberThatIsNotFiniteIsNotStored) {
    const auto defaults = open();
    defaults->set("lastUpdateCheck", std::numeric_limits<double>::infinity());
    EXPECT_EQ(defaults->value("lastUpdateCheck"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(file()));
    defaults->set("lastUpdateCheck", 12.5);
    defaults->remove("missing");
    EXPECT_EQ(stored(), nlohmann::json::parse(R"({"lastUpdateCheck": 12.5})"));
    defaults->remove("lastUpdateCheck");
    EXPECT_EQ(stored(), nlohmann::json::object());
}

// The FPS key accepts a number or numeric text ("30") but not " 30" or true. The render mode
// accepts only exact-case text, so "Group" and "layers " give nothing. An argument overrides the
// file, and an unreadable one ("fast") gives nothing rather than falling back to the file's 30.
TEST_F(AppSettingsTest, TheDeveloperKeysAreReadFromTheFileAndTheArguments) {
    struct Case {
        std::string stored;
        std::vector<std::string> arguments;
        std::optional<double> fps;
        std::optional<std::string> mode;
    };
    const std::vector<Case> cases{
        {R"({})", {}, std::nullopt, std::nullopt},
        {R"({"BramloDebugFPS": 30, "BramloRenderMode": "group"})", {}, 30.0, "group"},
        {R"({"BramloDebugFPS": "30", "BramloRenderMode": "Group"})", {}, 30.0, std::nullopt},
        {R"({"BramloDebugFPS": " 30", "BramloRenderMode": 1})", {}, std::nullopt, std::nullopt},
        {R"({"BramloDebugFPS": true, "BramloRenderMode": "layers "})", {}, std::nullopt, std::nullopt},
        {R"({"BramloDebugFPS": 30})",
         {"bramlo", "-BramloDebugFPS", "12.5", "-BramloRenderMode", "async"},
         12.5,
         "async"},
        {R"({"BramloDebugFPS": 30})", {"bramlo", "-BramloDebugFPS", "fast"}, std::nullopt, std::nullopt},
    };
    // One fixture folder serves every case: store() overwrites the file, and open() reads it anew
    // each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store(c.stored);
        const auto defaults = open(c.arguments);
        EXPECT_EQ(DeveloperSettings::maxFramesPerSecond(*defaults), c.fps);
        EXPECT_EQ(DeveloperSettings::renderMode(*defaults), c.mode);
    }
}

// defaultFile takes an XDG config folder and a home folder. An absolute XDG folder is used as is;
// otherwise the home's .config is used, and with neither it throws.
TEST(SettingsLocationTest, FollowsTheXdgConfigFolder) {
    EXPECT_EQ(SettingsStore::defaultFile({"/xdg/config", "/home/ada"}), "/xdg/config/Bramlo/settings.json");
    EXPECT_EQ(SettingsStore::defaultFile({std::nullopt, "/home/ada"}), "/home/ada/.config/Bramlo/settings.json");
    // A relative XDG path is invalid and ignored.
    EXPECT_EQ(SettingsStore::defaultFile({"relative/config", "/home/ada"}), "/home/ada/.config/Bramlo/settings.json");
    EXPECT_THROW(SettingsStore::defaultFile({std::nullopt, std::nullopt}), std::runtime_error);
}

} // namespace
} // namespace bramlo
