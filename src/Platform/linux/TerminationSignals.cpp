#include "Platform/linux/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace bramlo {
namespace {

// Opened once and never closed: a handler still running on another thread
// while the last watcher goes must not write into a descriptor that was closed
// and perhaps handed to something else meanwhile.
int pipeEnds[2] = {-1, -1};
std::atomic<bool> watching = false;

void writeToPipe(int signal) {
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    // Non-blocking: should the pipe ever be full, the signals already in it do the same.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
    errno = savedErrno;
}

void openPipe() {
    if (pipeEnds[0] >= 0) return;
    if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "Couldn't make the pipe for the ending signals");
    }
}

// Signals that came after an earlier watcher read its last ones were meant for it.
void drainPipe() {
    unsigned char numbers[64];
    while (::read(pipeEnds[0], numbers, sizeof numbers) > 0) {}
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int signal)> onSignal) : onSignal_(std::move(onSignal)) {
    if (watching.exchange(true)) throw std::logic_error("The ending signals are already being watched");
    try {
        openPipe();
        drainPipe();
        notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { pipeReadable(); });
        struct sigaction action {};
        action.sa_handler = writeToPipe;
        sigemptyset(&action.sa_mask);
        // Interrupted system calls elsewhere in the program carry on as if nothing happened.
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < caught.size(); ++i) {
            if (::sigaction(caught[i], &action, &previous_[i]) != 0) {
                const int error = errno;
                restore(i);
                throw std::system_error(error, std::generic_category(), "Couldn't catch " + name(caught[i]));
            }
        }
    } catch (...) {
        notifier_.reset();
        watching = false;
        throw;
    }
}

TerminationSignals::~TerminationSignals() {
    restore(caught.size());
    notifier_.reset();
    watching = false;
}

void TerminationSignals::restore(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) ::sigaction(caught[i], &previous_[i], nullptr);
}

std::string TerminationSignals::name(int signal) {
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(signal);
    }
}

void TerminationSignals::pipeReadable() {
    unsigned char numbers[64];
    ssize_t count = 0;
    while ((count = ::read(pipeEnds[0], numbers, sizeof numbers)) > 0 || (count < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < count; ++i) {
            received_ = true;
            if (onSignal_) onSignal_(numbers[i]);
        }
    }
}

} // namespace bramlo
