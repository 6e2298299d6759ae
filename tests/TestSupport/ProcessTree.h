#pragma once

// Ending what a wrapper such as dbus-run-session started.

#include <csignal>
#include <fstream>
#include <string>

#include <sys/types.h>

namespace bramlo::testing {

// Ends the program a wrapper started (dbus-run-session, which then ends its
// bus and itself): killing the wrapper alone would leave the program running.
inline void endChildrenOf(long long pid) {
    const std::string id = std::to_string(pid);
    std::ifstream children("/proc/" + id + "/task/" + id + "/children");
    for (pid_t child = 0; children >> child;) {
        // The bus goes when the program has ended: gone first, it could leave
        // the program waiting on a call that never returns.
        std::ifstream name("/proc/" + std::to_string(child) + "/comm");
        std::string command;
        std::getline(name, command);
        if (command != "dbus-daemon") ::kill(child, SIGTERM);
    }
}

} // namespace bramlo::testing
