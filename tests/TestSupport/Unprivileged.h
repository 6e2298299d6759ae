#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <grp.h>

#include <sys/wait.h>
#include <unistd.h>

namespace bramlo::testing {

constexpr uid_t nobody = 65534;

// Runs `check` as root's child process that has become nobody, a member of
// `groups` besides its own, and returns what it reports ("" for success).
inline std::string runAsNobody(const std::function<std::string()>& check, const std::vector<gid_t>& groups = {}) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const bool becameNobody = ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(nobody) == 0 &&
                                  ::setuid(nobody) == 0;
        std::string failure = becameNobody ? check() : "couldn't become nobody";
        [[maybe_unused]] auto written = ::write(pipeEnds[1], failure.data(), failure.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string failure;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        failure.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the unprivileged check crashed";
    return failure;
}

// Runs `check` as an unprivileged user and returns what it reports ("" for
// success). Permission bits don't stop root, and CI runs the tests as root, so
// there the folder is handed to nobody and the check runs in a child process
// that reports a failure as its output. `othersFile`, when given, stays root's:
// a file of another user's in the folder.
inline std::string runWithoutPrivileges(const std::filesystem::path& folder, const std::function<std::string()>& check,
                                        const std::filesystem::path& othersFile = {}) {
    if (::geteuid() != 0) return check();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path() == othersFile) continue;
        if (::chown(entry.path().c_str(), nobody, nobody) != 0) return "couldn't hand the folder to nobody";
    }
    if (::chown(folder.c_str(), nobody, nobody) != 0) return "couldn't hand the folder to nobody";
    return runAsNobody(check);
}

} // namespace bramlo::testing
