#pragma once

// The signals that ask a program to end: SIGTERM (kill, the session manager at
// logout), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal or the login
// session going away). Each becomes a call on the main thread's event loop, so
// the program can end through its normal shutdown instead of dying wherever
// the signal finds it.
//
// The handler only writes the signal's number into a pipe; a QSocketNotifier on
// the pipe's other end makes the call. While the object lives, none of these
// signals ends the process by itself, a repeated one neither: each is one more
// call. Its destruction puts back whatever was there before.

#include <array>
#include <csignal>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace bramlo {

class TerminationSignals {
public:
    static constexpr std::array<int, 3> caught{SIGTERM, SIGINT, SIGHUP};

    // Needs the thread's event loop (a QCoreApplication). One at a time in a
    // process: a second throws std::logic_error. Throws std::system_error when
    // the signals can't be caught. `onSignal` must not destroy this object.
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether a signal has been handed on; set before the call.
    bool received() const { return received_; }

    // "SIGTERM", "SIGINT", "SIGHUP"; "signal N" for any other.
    static std::string name(int signal);

private:
    void restore(std::size_t count);
    void pipeReadable();

    std::function<void(int)> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::array<struct sigaction, caught.size()> previous_{};
    bool received_ = false;
};

} // namespace bramlo
