#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bramlo::CommandLine {

// What a command line asks before anything of the program starts: its usage,
// its version, the program itself, or nothing it can do (a word it doesn't
// know). Answered by the process alone, with no display, no bus and no
// running copy involved.
enum class Request { start, help, version, refused };

struct Reading {
    Request request = Request::start;
    // Why a refused command line is refused, as the program says it
    // ("unrecognized option '--frobnicate'"); empty otherwise.
    std::string problem;

    bool operator==(const Reading&) const = default;
};

// Reads the program's arguments, its path first (never read as a request).
//
// Known are "--help" (or "-h"), "--version", Qt's own options (with one dash
// or two, as Qt takes them) and `valueOptions`: the program's "-name value"
// options, each written as on the command line and taking the argument after
// it, whatever that looks like. As a command's options do, they are taken
// from left to right: the first help, version or unknown option decides.
// Without one, a word that is no option (or anything after "--") is refused,
// since the program takes none; otherwise the program starts.
Reading read(const std::vector<std::string>& arguments, const std::vector<std::string_view>& valueOptions);

// What "--help" prints: the synopsis and the options, as the manual page has them.
std::string usage();

// What "--version" prints: the program's name and `version`, on one line.
std::string versionLine(std::string_view version);

// What a refused command line prints on standard error: the problem and
// where to learn more, a line each.
std::string refusal(std::string_view problem);

} // namespace bramlo::CommandLine
