#include "AppCore/CommandLine.h"

#include <algorithm>
#include <array>
#include <optional>

namespace bramlo::CommandLine {
namespace {

// The options Qt 6 documents for QGuiApplication and QApplication (with the
// X11 platform's own), which Qt takes out of the arguments itself.
constexpr std::array<std::string_view, 14> qtValueOptions{
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "name",          "visual",
    "style",           "stylesheet"};
constexpr std::array<std::string_view, 5> qtFlags{"reverse", "widgetcount", "sync", "nograb", "dograb"};
// Written "-style=fusion": the value in the same argument.
constexpr std::array<std::string_view, 3> qtJoinedOptions{"style=", "stylesheet=", "qmljsdebugger="};

template <std::size_t size>
bool contains(const std::array<std::string_view, size>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool startsWithAny(std::string_view name, const std::array<std::string_view, 3>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [name](std::string_view prefix) { return name.starts_with(prefix); });
}

// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    return out;
}

// How many of the arguments from `index` on one option takes: itself and its
// value, if it takes one. Nothing when it isn't an option of ours or Qt's.
std::optional<std::size_t> optionLength(const std::vector<std::string>& arguments, std::size_t index,
                                        const std::vector<std::string_view>& valueOptions) {
    const std::string& argument = arguments[index];
    if (std::find(valueOptions.begin(), valueOptions.end(), argument) != valueOptions.end()) return 2;
    // Qt reads its options with one dash or two.
    std::string_view name(argument);
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    if (contains(qtValueOptions, name)) return 2;
    if (contains(qtFlags, name) || startsWithAny(name, qtJoinedOptions)) return 1;
    return std::nullopt;
}

} // namespace

Reading read(const std::vector<std::string>& arguments, const std::vector<std::string_view>& valueOptions) {
    std::optional<std::string> firstOperand;
    std::size_t index = 1;
    while (index < arguments.size()) {
        const std::string& argument = arguments[index];
        if (argument == "--") {
            if (!firstOperand && index + 1 < arguments.size()) firstOperand = arguments[index + 1];
            break;
        }
        if (argument.size() < 2 || argument.front() != '-') {
            if (!firstOperand) firstOperand = argument;
            ++index;
            continue;
        }
        if (argument == "--help" || argument == "-h") return {Request::help, {}};
        if (argument == "--version") return {Request::version, {}};
        if (argument.starts_with("--help=") || argument.starts_with("--version="))
            return {Request::refused,
                    "option " + quoted(argument.substr(0, argument.find('='))) + " doesn't allow an argument"};
        const std::optional<std::size_t> length = optionLength(arguments, index, valueOptions);
        if (!length) return {Request::refused, "unrecognized option " + quoted(argument)};
        if (index + *length > arguments.size())
            return {Request::refused, "option " + quoted(argument) + " requires an argument"};
        index += *length;
    }
    if (firstOperand) return {Request::refused, "extra operand " + quoted(*firstOperand)};
    return {};
}

std::string usage() {
    return "Usage: bramlo [--help | --version]\n"
           "Reminder companion for the system tray.\n"
           "\n"
           "Bramlo lives in the system tray and has no main window. Only one copy runs\n"
           "per data file: starting bramlo again opens the running copy's panel.\n"
           "\n"
           "Options:\n"
           "  -h, --help     print this help and exit\n"
           "      --version  print the version and exit\n";
}

std::string versionLine(std::string_view version) { return "bramlo " + std::string(version) + "\n"; }

std::string refusal(std::string_view problem) {
    return "bramlo: " + std::string(problem) + "\nTry 'bramlo --help' for more information.\n";
}

} // namespace bramlo::CommandLine
