/*
 * Checks how CommandLine::read turns the full argument vector into a Reading of request and
 * problem text, with the program's path as element zero and the program's own value-taking options
 * passed in. It also checks how CommandLine::refusal turns a problem into a message. The table
 * test prepends a path to each row and compares the whole Reading, and SCOPED_TRACE names the
 * failing row by its arguments. The last test parses option names out of both the usage text and
 * the manual page with regexes, then compares the two sets, so neither can list an option the
 * other lacks.
 */
#include "AppCore/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace bramlo {
namespace {

using CommandLine::Request;

// One table row: the arguments a user types, the request expected from them, and the exact problem
// text read must report.
struct ReadingCase {
    std::vector<std::string> arguments; // after the program's path
    Request expected;
    // Defaults to empty so succeeding rows can leave it out; because whole Readings are compared,
    // a successful read must report an empty problem.
    std::string problem = {};
};

// Both take a value and match case exactly, so "-bramloDemoSummary" and "--BramloDemoSummary" are
// refused. In the row "-focusModeEnabled NO -BramloDemoSummary --help", "--help" is taken as the
// value and the result is start.
const std::vector<std::string_view> ownOptions{"-BramloDemoSummary", "-focusModeEnabled"};

// Taken from left to right as a command's options are: the first help,
// version or unknown option decides; a stray word only once all options are
// known. Qt's options and the program's own take their values whatever they
// look like.
TEST(CommandLineTest, OptionsAreTakenFromLeftToRightAndAnythingUnknownIsRefused) {
    const std::vector<ReadingCase> cases{
        {{}, Request::start},
        {{"--help"}, Request::help},
        {{"-h"}, Request::help},
        {{"--version"}, Request::version},
        {{"--version", "--help"}, Request::version},
        {{"-h", "--version"}, Request::help},
        {{"-BramloDemoSummary", "YES", "--help"}, Request::help},
        {{"-platform", "xcb", "--version"}, Request::version},
        {{"stray", "--help"}, Request::help},
        {{"--help", "--frobnicate"}, Request::help},
        {{"--frobnicate", "--help"}, Request::refused, "unrecognized option '--frobnicate'"},
        // The program's own options and Qt's, with one dash or two as Qt takes them.
        {{"-BramloDemoSummary", "YES"}, Request::start},
        {{"-focusModeEnabled", "NO", "-BramloDemoSummary", "--help"}, Request::start},
        {{"-platform", "offscreen", "-display", ":3", "-style", "Fusion", "-stylesheet", "a.qss"}, Request::start},
        {{"--platform", "xcb", "--reverse", "-qwindowgeometry", "10x10+1+1", "-qwindowtitle", "-h"}, Request::start},
        {{"-style=Fusion", "-qmljsdebugger=port:1234", "-widgetcount", "-session", "s", "-sync"}, Request::start},
        {{"-platformtheme", "gtk3", "-plugin", "p", "-geometry", "1x1", "-nograb", "-dograb"}, Request::start},
        {{"--"}, Request::start},
        // Near misses are no options of anyone's.
        {{"--frobnicate"}, Request::refused, "unrecognized option '--frobnicate'"},
        {{"-x"}, Request::refused, "unrecognized option '-x'"},
        {{"-help"}, Request::refused, "unrecognized option '-help'"},
        {{"--HELP"}, Request::refused, "unrecognized option '--HELP'"},
        {{"-v"}, Request::refused, "unrecognized option '-v'"},
        {{"--versions"}, Request::refused, "unrecognized option '--versions'"},
        {{"-bramloDemoSummary", "YES"}, Request::refused, "unrecognized option '-bramloDemoSummary'"},
        {{"--BramloDemoSummary", "YES"}, Request::refused, "unrecognized option '--BramloDemoSummary'"},
        {{"-platform=xcb"}, Request::refused, "unrecognized option '-platform=xcb'"},
        {{"--help=all"}, Request::refused, "option '--help' doesn't allow an argument"},
        {{"--version="}, Request::refused, "option '--version' doesn't allow an argument"},
        // An option that takes a value needs one.
        {{"-BramloDemoSummary"}, Request::refused, "option '-BramloDemoSummary' requires an argument"},
        {{"-platform"}, Request::refused, "option '-platform' requires an argument"},
        // The program takes no operands.
        {{"stray"}, Request::refused, "extra operand 'stray'"},
        {{"-BramloDemoSummary", "YES", "stray", "other"}, Request::refused, "extra operand 'stray'"},
        {{"stray", "--frobnicate"}, Request::refused, "unrecognized option '--frobnicate'"},
        {{"-"}, Request::refused, "extra operand '-'"},
        {{""}, Request::refused, "extra operand ''"},
        {{"--", "--help"}, Request::refused, "extra operand '--help'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        std::vector<std::string> arguments = c.arguments;
        // Rows list only what follows the path, and read skips element zero, so the same rows
        // would hold under any program name.
        arguments.insert(arguments.begin(), "/usr/bin/bramlo");
        EXPECT_EQ(CommandLine::read(arguments, ownOptions), (CommandLine::Reading{c.expected, c.problem}));
    }
    // The program's own path is no request, whatever it is called.
    EXPECT_EQ(CommandLine::read({"--help"}, ownOptions).request, Request::start);
    // Even with no path at all, read yields start rather than failing.
    EXPECT_EQ(CommandLine::read({}, ownOptions).request, Request::start);
}

// The problem gets a "bramlo: " prefix and a hint line, and each line ends in a newline.
TEST(CommandLineTest, ARefusalNamesTheProblemAndWhereToLearnMore) {
    EXPECT_EQ(CommandLine::refusal("extra operand 'stray'"),
              "bramlo: extra operand 'stray'\nTry 'bramlo --help' for more information.\n");
}

// The options the manual page lists under OPTIONS (".TP", then ".B \-\-name").
std::set<std::string> manualPageOptions() {
    // If the page cannot be opened, the first getline fails and the set stays empty, which the
    // test below stops on.
    std::ifstream page(BRAMLO_MANUAL_PAGE);
    std::set<std::string> options;
    std::string line;
    bool inOptions = false;
    bool afterTag = false;
    while (std::getline(page, line)) {
        // Each .SH header sets the flag afresh, so only tags under exactly ".SH OPTIONS" count;
        // rfind at position 0 is a prefix test.
        if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
        // Only a line right after ".TP" is a tag line. afterTag still describes the previous line
        // here because it is updated at the loop's end.
        if (inOptions && afterTag) {
            // roff writes a hyphen as \-, so ".B \-\-help" becomes ".B --help" before matching.
            const std::string plain = std::regex_replace(line, std::regex(R"(\\-)"), "-");
            // A name must start the line or follow a space or quote, so hyphens inside words are
            // skipped; group 2 is the bare name, e.g. "--help" from ".B --help".
            static const std::regex option(R"((^|[ "])(--?[a-z-]+))");
            for (std::sregex_iterator it(plain.begin(), plain.end(), option), end; it != end; ++it)
                options.insert((*it)[2]);
        }
        // Set after the line is used, so the next iteration knows whether it follows a tag.
        afterTag = line == ".TP";
    }
    return options;
}

std::set<std::string> usageOptions() {
    std::istringstream usage(CommandLine::usage());
    std::set<std::string> options;
    std::string line;
    std::smatch match;
    while (std::getline(usage, line)) {
        // "  -h, --help     print …" or "      --version  print …"
        if (!std::regex_match(line, match, std::regex(R"( +(-[-a-z, ]+?)  .*)"))) continue;
        const std::string names = match[1];
        static const std::regex option(R"(--?[a-z-]+)");
        // Commas and spaces between names fall outside the pattern, so only the names are kept.
        for (std::sregex_iterator it(names.begin(), names.end(), option), end; it != end; ++it)
            options.insert(it->str());
    }
    return options;
}

TEST(CommandLineTest, TheHelpListsExactlyTheOptionsOfTheManualPage) {
    const std::set<std::string> page = manualPageOptions();
    // Stops here so an unreadable page cannot pass as two empty sets.
    ASSERT_FALSE(page.empty()) << "no options read from " << BRAMLO_MANUAL_PAGE;
    EXPECT_EQ(usageOptions(), page);
    // The usage text must open with this exact synopsis line.
    EXPECT_THAT(CommandLine::usage(), ::testing::StartsWith("Usage: bramlo [--help | --version]\n"));
}

} // namespace
} // namespace bramlo
