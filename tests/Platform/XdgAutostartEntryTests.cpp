/*
 * Checks the escaping that turns a program's arguments into a desktop entry's Exec value and the
 * autostart entry built on it. A reference parser written from the Desktop Entry standard reads
 * each written value back, and the test expects the same arguments to come out. Further tests
 * cover the entry's text, where its file goes under the XDG rules, and how LaunchAtLogin turns the
 * entry on, off and unavailable through the real file system in a temporary folder. GLib's gio
 * launcher also reads the entries, as a launcher outside this code would.
 */
#include "Platform/linux/XdgAutostartEntry.h"

#include "Platform/linux/DesktopEntryExec.h"
#include "Platform/linux/LaunchAtLogin.h"
#include "Support/PosixFileSystem.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/Unprivileged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace bramlo {
namespace {

using ::testing::ElementsAre;
using testing::TemporaryFolder;

// Reads an Exec value back by the freedesktop Desktop Entry standard, step by step as
// it describes them: string escapes first, then quoting, then field codes. A
// reference of its own, written from the standard rather than from our writer.
std::vector<std::string> parseExec(const std::string& value) {
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            unescaped += value[i];
            continue;
        }
        const char next = value[++i];
        if (next == 's') unescaped += ' ';
        else if (next == 'n') unescaped += '\n';
        else if (next == 't') unescaped += '\t';
        else if (next == 'r') unescaped += '\r';
        else if (next == '\\') unescaped += '\\';
        else throw std::invalid_argument("unknown string escape");
    }
    // Second pass: unquoted spaces split arguments, and a run of spaces yields no empty arguments.
    std::vector<std::string> arguments;
    std::string current;
    // Set by a quote even when nothing follows it, so the quoted empty string in `"" --flag` still
    // gives two arguments, "" and "--flag".
    bool inArgument = false;
    for (std::size_t i = 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        if (c == ' ') {
            if (inArgument) arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else if (c == '"') {
            // Everything up to the closing quote belongs to the current argument, so text before
            // and after the quotes joins onto it.
            inArgument = true;
            for (++i; i < unescaped.size() && unescaped[i] != '"'; ++i) {
                if (unescaped[i] == '\\') {
                    // at() throws out_of_range when a backslash is the last character in the text,
                    // so a dangling escape fails instead of being read past the end.
                    const char escaped = unescaped.at(++i);
                    if (std::string_view("\"`$\\").find(escaped) == std::string_view::npos) {
                        throw std::invalid_argument("backslash before an ordinary character in quotes");
                    }
                    current += escaped;
                } else if (unescaped[i] == '%') {
                    // The standard leaves field codes in quotes undefined;
                    // launchers read "%%" as "%" there too (GLib does, see below).
                    if (unescaped.at(++i) != '%') throw std::invalid_argument("a field code in quotes");
                    current += '%';
                } else {
                    current += unescaped[i];
                }
            }
            // The inner loop stopped at the end of the text rather than on a closing quote.
            if (i == unescaped.size()) throw std::invalid_argument("unterminated quote");
        } else if (c == '%') {
            // Outside quotes only %% is allowed and means a literal percent sign; any real field
            // code such as %u is refused, because the writer must never produce one.
            if (unescaped.at(++i) != '%') throw std::invalid_argument("a field code");
            current += '%';
            inArgument = true;
        } else {
            // Characters the standard reserves must be quoted, so meeting one bare means the
            // writer left it unquoted.
            if (std::string_view("\t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos) {
                throw std::invalid_argument(std::string("reserved character outside quotes: ") + c);
            }
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) arguments.push_back(current);
    return arguments;
}

// Returns the text after "Exec=" on the first line that starts with it; rfind with position 0 only
// matches at the start of the line.
std::string execValue(const std::string& entry) {
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Exec=", 0) == 0) return line.substr(5);
    }
    throw std::runtime_error("no Exec line");
}

// Each path holds something the format treats specially, such as spaces, percent signs, shell
// characters, control characters, non-ASCII text, a trailing space or nothing at all, and each
// must come back unchanged beside a second argument.
TEST(DesktopEntryExecTest, EveryArgumentSurvivesTheStandardsReading) {
    const std::vector<std::string> paths = {
        "/usr/bin/bramlo",
        "/home/ann/My Programs/bramlo",
        "/opt/100%/bramlo",
        "/opt/a %u b/%%/bramlo",
        "/home/x/\"quoted\" 'single' $HOME `cmd` \\back\\slash/bramlo",
        "/tmp/semi;amp&pipe|lt<gt>tilde~star*q?hash#(paren)/bramlo",
        "/tmp/line\nbreak\ttab\rreturn/bramlo",
        "/tmp/ünïcödé ☃/bramlo",
        "/tmp/trailing space /bramlo ",
        "",
    };
    for (const std::string& path : paths) {
        const std::string exec = desktopEntryExec({path, "--flag"});
        // The entry is read line by line, so a newline inside a path must reach the file only as
        // the \n escape.
        EXPECT_EQ(exec.find('\n'), std::string::npos) << path;
        EXPECT_THAT(parseExec(exec), ElementsAre(path, "--flag")) << exec;
    }
    // A path that needs no quoting is written bare; one with a space is quoted, and its % is
    // doubled, so "/a b/c%d" becomes "\"/a b/c%%d\"".
    EXPECT_EQ(desktopEntryExec({"/usr/bin/bramlo"}), "/usr/bin/bramlo");
    EXPECT_EQ(desktopEntryExec({"/a b/c%d"}), "\"/a b/c%%d\"");
}

// Invalid UTF-8, including an overlong encoding, a control character with no escape, and an empty
// argument list all throw rather than write an entry that can't say what was meant.
TEST(DesktopEntryExecTest, TextADesktopEntryCannotHoldIsRefused) {
    EXPECT_THROW(desktopEntryExec({"/tmp/\xFF/bramlo"}), std::invalid_argument);
    EXPECT_THROW(desktopEntryExec({"/tmp/\xC0\xAF/bramlo"}), std::invalid_argument); // overlong '/'
    EXPECT_THROW(desktopEntryExec({"/tmp/bell\a/bramlo"}), std::invalid_argument);
    EXPECT_THROW(desktopEntryExec({}), std::invalid_argument);
}

TEST(XdgAutostartEntryTest, TheEntryRunsOnlyTheProgram) {
    EXPECT_THAT(parseExec(execValue(XdgAutostartEntry::contents("/opt/My Apps/bramlo"))),
                ElementsAre("/opt/My Apps/bramlo"));
    // GLib looks for a program named "...%%..." and drops the entry; env runs it instead.
    EXPECT_THAT(parseExec(execValue(XdgAutostartEntry::contents("/opt/100%/bramlo"))),
                ElementsAre("env", "/opt/100%/bramlo"));
}

TEST(XdgAutostartEntryTest, TheEntryFileFollowsTheXdgRules) {
    using Path = std::optional<std::filesystem::path>;
    // An absolute XDG_CONFIG_HOME is used as it is; an empty, relative or absent one falls back to
    // the home folder's .config. Without any usable base, or with a relative home, there is no
    // entry file.
    EXPECT_EQ(XdgAutostartEntry::userEntryFile("/cfg", "/home/ann"), Path("/cfg/autostart/bramlo.desktop"));
    EXPECT_EQ(XdgAutostartEntry::userEntryFile("", "/home/ann"), Path("/home/ann/.config/autostart/bramlo.desktop"));
    EXPECT_EQ(XdgAutostartEntry::userEntryFile("relative", "/home/ann"),
              Path("/home/ann/.config/autostart/bramlo.desktop"));
    EXPECT_EQ(XdgAutostartEntry::userEntryFile(nullptr, "/home/ann"),
              Path("/home/ann/.config/autostart/bramlo.desktop"));
    EXPECT_EQ(XdgAutostartEntry::userEntryFile(nullptr, nullptr), std::nullopt);
    EXPECT_EQ(XdgAutostartEntry::userEntryFile("", "not/absolute"), std::nullopt);
}

struct AutostartTest : ::testing::Test {
    TemporaryFolder folder;
    // The entry lives inside the temporary folder, in folders that don't exist until something
    // creates them.
    std::filesystem::path entryFile = folder.path() / "config" / "autostart" / "bramlo.desktop";

    // Each call makes a new entry for the same file, so a fresh LaunchAtLogin reads only what is
    // on disk.
    std::shared_ptr<XdgAutostartEntry> entry(const std::filesystem::path& program = "/usr/bin/bramlo") {
        return std::make_shared<XdgAutostartEntry>(PosixFileSystem::shared(), entryFile, program);
    }
};

TEST_F(AutostartTest, TurningOnWritesTheEntryAndTurningOffRemovesIt) {
    LaunchAtLogin launch(true, entry("/opt/My Apps/bramlo"));
    EXPECT_EQ(launch.status(), LaunchAtLogin::Status::disabled);

    launch.set(true);
    EXPECT_EQ(launch.status(), LaunchAtLogin::Status::enabled);
    EXPECT_EQ(launch.lastError(), std::nullopt);
    // The exact text written, with the Exec value produced by the same quoting that is checked
    // above.
    EXPECT_EQ(testing::readFile(entryFile), "[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Bramlo\n"
                                            "Comment=Reminders from a buddy at the edge of the screen\n"
                                            "Exec=\"/opt/My Apps/bramlo\"\n"
                                            "Terminal=false\n"
                                            "X-GNOME-Autostart-enabled=true\n");
    // Written through a temporary file and a rename: nothing else is left.
    EXPECT_THAT(testing::namesIn(entryFile.parent_path()), ElementsAre("bramlo.desktop"));

    // Writing an entry that already exists replaces it in place and leaves no second file.
    launch.set(true); // again: the same single file
    EXPECT_THAT(testing::namesIn(entryFile.parent_path()), ElementsAre("bramlo.desktop"));

    launch.set(false);
    EXPECT_EQ(launch.status(), LaunchAtLogin::Status::disabled);
    EXPECT_FALSE(std::filesystem::exists(entryFile));
    launch.set(false); // nothing to remove is no error
    EXPECT_EQ(launch.lastError(), std::nullopt);
}

TEST_F(AutostartTest, AnEntryTheDesktopSwitchedOffReadsAsDisabled) {
    std::filesystem::create_directories(entryFile.parent_path());
    const std::string base = XdgAutostartEntry::contents("/usr/bin/bramlo");
    // Hidden=true and X-GNOME-Autostart-enabled=false turn the entry off; spaces around "=" are
    // still read. A Hidden key in a group other than [Desktop Entry] is ignored.
    const std::pair<std::string, LaunchAtLogin::Status> table[] = {
        {base, LaunchAtLogin::Status::enabled},
        {base + "Hidden=true\n", LaunchAtLogin::Status::disabled},
        {base + "Hidden=false\n", LaunchAtLogin::Status::enabled},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled = false\nExec=/usr/bin/bramlo\n", LaunchAtLogin::Status::disabled},
        {"[Other]\nHidden=true\n[Desktop Entry]\nExec=/usr/bin/bramlo\n", LaunchAtLogin::Status::enabled},
    };
    for (const auto& [text, status] : table) {
        testing::writeFile(entryFile, text);
        EXPECT_EQ(LaunchAtLogin(true, entry()).status(), status) << text;
    }
}

TEST_F(AutostartTest, WithoutAConfigurationFolderStartAtLoginIsUnavailable) {
    // No entry file path, as userEntryFile gives when there is no usable home, makes the feature
    // unavailable, and asking to turn it on reports that.
    LaunchAtLogin launch(true, std::make_shared<XdgAutostartEntry>(PosixFileSystem::shared(), std::nullopt,
                                                                   "/usr/bin/bramlo"));
    EXPECT_EQ(launch.status(), LaunchAtLogin::Status::unavailable);
    launch.set(true);
    EXPECT_THAT(launch.lastError(), ::testing::Optional(::testing::HasSubstr("isn't available")));
}

TEST_F(AutostartTest, AFolderThatCannotBeWrittenGivesTheReasonAndKeepsTheStatus) {
    std::filesystem::create_directories(entryFile.parent_path());
    // The lambda returns a description of the first check that failed, or an empty string when
    // every check passed.
    const std::string failure = testing::runWithoutPrivileges(folder.path(), [&]() -> std::string {
        // Mode 0500 leaves the folder readable and searchable but not writable, so the entry can
        // be neither created nor removed in it.
        std::filesystem::permissions(entryFile.parent_path(), std::filesystem::perms(0500));
        LaunchAtLogin launch(true, entry());
        launch.set(true);
        if (launch.status() != LaunchAtLogin::Status::disabled) return "the status changed";
        const std::string error = launch.lastError().value_or("");
        if (error.find("Start at login couldn't be turned on.") == std::string::npos) return "no context in: " + error;
        if (error.find(entryFile.parent_path().string()) == std::string::npos) return "no folder in: " + error;
        if (error.find("Permission denied") == std::string::npos) return "no reason in: " + error;

        // On, then the folder becomes read-only: turning off fails and says why.
        std::filesystem::permissions(entryFile.parent_path(), std::filesystem::perms(0700));
        launch.set(true);
        // A successful set clears the error that the earlier failed one left.
        if (launch.lastError()) return "a successful change kept the error";
        std::filesystem::permissions(entryFile.parent_path(), std::filesystem::perms(0500));
        launch.set(false);
        if (launch.status() != LaunchAtLogin::Status::enabled) return "the status changed on a failed removal";
        if (launch.lastError().value_or("").find("couldn't be turned off") == std::string::npos) return "no error";
        // Write access comes back so the temporary folder can be deleted afterwards.
        std::filesystem::permissions(entryFile.parent_path(), std::filesystem::perms(0700));
        return "";
    });
    EXPECT_EQ(failure, "");
}

// GLib's launcher, which GNOME and Xfce start autostart entries with, as an
// outside reader of the entries we write: a program whose path holds spaces,
// quotes, dollars and percent signs must start, with no arguments.
TEST_F(AutostartTest, GLibStartsTheProgramThatTheEntryNames) {
    if (std::system("command -v gio >/dev/null 2>&1") != 0) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    const std::filesystem::path marker = folder.path() / "started";
    // The third name puts a percent sign, a field code, quotes, a dollar sign, backquotes and a
    // backslash into the folder name; as the test above shows, a % in the path makes the entry run
    // the program through env.
    for (const std::string name : {"plain", "My Apps", "100% %u \"quoted\" $HOME `x` back\\slash"}) {
        const std::filesystem::path programFolder = folder.path() / name;
        std::filesystem::create_directories(programFolder);
        const std::filesystem::path program = programFolder / "bramlo";
        // The script records $0, its own path, and $#, its argument count, so one line shows both
        // which program ran and that it got no arguments.
        testing::writeFile(program, "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > '" + marker.string() + "'\n");
        std::filesystem::permissions(program, std::filesystem::perms(0755));
        // Removed so that a mark left by the previous name can't pass for this run.
        std::filesystem::remove(marker);

        entry(program)->registerItem();
        const std::string command = "DBUS_SESSION_BUS_ADDRESS=disabled: gio launch '" + entryFile.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << testing::readFile(entryFile);
        // gio starts the program and returns; wait for its mark, within a
        // guard. The shell makes the file before printf writes it (in one go).
        for (int i = 0; i < 2000 && (!std::filesystem::exists(marker) || testing::readFile(marker).empty()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(std::filesystem::exists(marker)) << testing::readFile(entryFile);
        EXPECT_EQ(testing::readFile(marker), program.string() + "|0") << testing::readFile(entryFile);
    }
}

} // namespace
} // namespace bramlo
