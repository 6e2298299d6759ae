#include "AppCore/CommandLine.h"

namespace bramlo::CommandLine {

Request request(const std::vector<std::string>& arguments) {
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        if (arguments[index] == "--help") return Request::help;
        if (arguments[index] == "--version") return Request::version;
    }
    return Request::start;
}

std::string usage() {
    return "Usage: bramlo [--help | --version]\n"
           "Reminder companion for the system tray.\n"
           "\n"
           "Bramlo lives in the system tray and has no main window. Only one copy runs\n"
           "per session: starting bramlo again opens the running copy's panel.\n"
           "\n"
           "Options:\n"
           "  --help     print this help and exit\n"
           "  --version  print the version and exit\n";
}

std::string versionLine(std::string_view version) { return "bramlo " + std::string(version) + "\n"; }

} // namespace bramlo::CommandLine
