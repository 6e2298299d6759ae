#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bramlo::CommandLine {

// What a command line asks before anything of the program starts: its usage,
// its version, or the program itself. Answered on standard output by the
// process alone, with no display, no bus and no running copy involved.
enum class Request { start, help, version };

// The program's arguments, its path first (never read as a request). The
// first "--help" or "--version" among the others decides, wherever it stands;
// without either, the program starts. Other arguments are the launch options'
// and Qt's, and are left to them.
Request request(const std::vector<std::string>& arguments);

// What "--help" prints: the synopsis and the options, as the manual page has them.
std::string usage();

// What "--version" prints: the program's name and `version`, on one line.
std::string versionLine(std::string_view version);

} // namespace bramlo::CommandLine
