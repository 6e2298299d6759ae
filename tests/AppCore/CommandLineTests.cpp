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

struct RequestCase {
    std::vector<std::string> arguments; // after the program's path
    Request expected;
};

TEST(CommandLineTest, TheFirstHelpOrVersionAnywhereDecidesAndNothingElseStopsTheStart) {
    const std::vector<RequestCase> cases{
        {{}, Request::start},
        {{"--help"}, Request::help},
        {{"--version"}, Request::version},
        {{"--version", "--help"}, Request::version},
        {{"--help", "--version"}, Request::help},
        {{"-BramloDemoSummary", "YES", "--help"}, Request::help},
        {{"-platform", "xcb", "--version"}, Request::version},
        {{"-BramloDemoSummary", "YES"}, Request::start},
        // Exactly these words: a near miss is a launch option or Qt's to judge.
        {{"-help"}, Request::start},
        {{"--HELP"}, Request::start},
        {{"-h"}, Request::start},
        {{"--help=all"}, Request::start},
        {{"-v"}, Request::start},
        {{"--versions"}, Request::start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin(), "/usr/bin/bramlo");
        EXPECT_EQ(CommandLine::request(arguments), c.expected);
    }
    // The program's own path is no request, whatever it is called.
    EXPECT_EQ(CommandLine::request({"--help"}), Request::start);
    EXPECT_EQ(CommandLine::request({}), Request::start);
}

// The options the manual page lists under OPTIONS (".TP", then ".B \-\-name").
std::set<std::string> manualPageOptions() {
    std::ifstream page(BRAMLO_MANUAL_PAGE);
    std::set<std::string> options;
    std::string line;
    bool inOptions = false;
    bool afterTag = false;
    while (std::getline(page, line)) {
        if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
        if (inOptions && afterTag && line.rfind(".B ", 0) == 0)
            options.insert(std::regex_replace(line.substr(3), std::regex(R"(\\-)"), "-"));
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
        if (std::regex_match(line, match, std::regex(R"(  (--?[a-z-]+)  .*)"))) options.insert(match[1]);
    }
    return options;
}

TEST(CommandLineTest, TheHelpListsExactlyTheOptionsOfTheManualPage) {
    const std::set<std::string> page = manualPageOptions();
    ASSERT_FALSE(page.empty()) << "no options read from " << BRAMLO_MANUAL_PAGE;
    EXPECT_EQ(usageOptions(), page);
    EXPECT_THAT(CommandLine::usage(), ::testing::StartsWith("Usage: bramlo [--help | --version]\n"));
}

} // namespace
} // namespace bramlo
