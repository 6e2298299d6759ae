// bramlo-quickadd [--now 2026-03-05T10:00:00] [--tz America/New_York] TEXT
//
// Runs the quick-add parser on TEXT and prints the result as one line of JSON,
// for benchmarks, comparisons and trying phrases by hand. --now is a local time
// in --tz; both default to the current ones. Several TEXT arguments are joined
// with spaces.

#include "QuickAddJson.h"

#include "Reminders/QuickAddParser.h"
#include "Support/TimeZone.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace bramlo;

struct Options {
    bool help = false;
    std::optional<std::string> now;
    std::optional<std::string> zone;
    std::string text;
};

constexpr const char* usageLine = "usage: bramlo-quickadd [--now 2026-03-05T10:00:00] [--tz Zone/Name] TEXT\n";

int usage(const char* problem) {
    std::fprintf(stderr, "bramlo-quickadd: %s\n%s", problem, usageLine);
    return 2;
}

// Asked for, the usage is the answer rather than a complaint: standard output, success.
int help() {
    std::fputs(usageLine, stdout);
    std::fputs("Prints what quick add makes of TEXT as one line of JSON. --now is a local time in --tz;\n"
               "both default to the current ones. Text after -- is never read as an option.\n",
               stdout);
    return 0;
}

// "--name value" or "--name=value".
bool takeValue(std::string_view name, int& i, int argc, char** argv, std::optional<std::string>& into) {
    const std::string_view arg = argv[i];
    if (arg == name && i + 1 < argc) {
        into = argv[++i];
        return true;
    }
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        into = std::string(arg.substr(name.size() + 1));
        return true;
    }
    return false;
}

std::optional<Options> parseArguments(int argc, char** argv) {
    Options options;
    bool textOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!textOnly && arg == "--") {
            textOnly = true;
        } else if (!textOnly && (arg == "--help" || arg == "-h")) {
            options.help = true;
        } else if (!textOnly &&
                   (takeValue("--now", i, argc, argv, options.now) || takeValue("--tz", i, argc, argv, options.zone))) {
            continue;
        } else if (!textOnly && arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            return std::nullopt;
        } else {
            if (!options.text.empty()) options.text += ' ';
            options.text += arg;
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const auto options = parseArguments(argc, argv);
    if (!options) return usage("unknown option");
    if (options->help) return help();
    TimeZone zone = SystemZone::current();
    if (options->zone) {
        const auto named = TimeZone::named(*options->zone);
        if (!named) return usage("unknown time zone");
        zone = *named;
    }
    const ZonedCalendar calendar(zone);
    Date now = Date::now();
    if (options->now) {
        const auto reading = bramlo::tools::localReading(*options->now, calendar);
        if (!reading) return usage("--now wants a local time such as 2026-03-05T10:00:00");
        now = *reading;
    }
    const QuickAddParser parser(calendar);
    std::puts(bramlo::tools::resultJson(parser.parse(options->text, now), calendar).c_str());
    return 0;
}
