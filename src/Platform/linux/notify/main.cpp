// bramlo-notify --notify FILE [--answer-within SECONDS]: posts the pending
// reminder notification kept in FILE and removes the file. A systemd user
// timer runs it at the reminder's time, so the reminder is announced even when
// Bramlo isn't running. When the request names an answer folder it then waits
// for the user's Done, Snooze or click on that notification (at most the given
// time, twelve hours unless told) and records it there for Bramlo.

#include "Platform/linux/PendingNotificationPoster.h"

#include <QCoreApplication>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace {

int usage() {
    std::fprintf(stderr, "usage: bramlo-notify --notify FILE [--answer-within SECONDS]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using bramlo::PendingNotificationPoster;
    if ((argc != 3 && argc != 5) || std::strcmp(argv[1], "--notify") != 0) return usage();
    std::chrono::milliseconds answerWait = PendingNotificationPoster::defaultAnswerWait;
    if (argc == 5) {
        const std::string_view text = argv[4];
        long long seconds = -1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (std::strcmp(argv[3], "--answer-within") != 0 || error != std::errc() || end != text.data() + text.size() ||
            seconds < 0 || seconds > 7 * 24 * 3600)
            return usage();
        answerWait = std::chrono::seconds(seconds);
    }
    QCoreApplication app(argc, argv);
    const auto request = bramlo::readRequestFile(argv[2]);
    if (!request) {
        std::fprintf(stderr, "bramlo-notify: no readable request in %s\n", argv[2]);
        return 1;
    }
    PendingNotificationPoster poster(*request, answerWait);
    if (!poster.post()) {
        std::fprintf(stderr, "bramlo-notify: the notification wasn't shown: %s\n", poster.error().c_str());
        return 1;
    }
    // Posted: the request is done with, whatever becomes of the answer.
    ::unlink(argv[2]);
    if (poster.waitForAnswer() == PendingNotificationPoster::Outcome::recordFailed) {
        std::fprintf(stderr, "bramlo-notify: the answer couldn't be recorded: %s\n", poster.error().c_str());
        return 1;
    }
    return 0;
}
