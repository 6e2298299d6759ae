/*
 * Reports local midnights and clock steps from a single CLOCK_REALTIME timerfd, armed at an
 * absolute time with cancel-on-set. rearm computes the next local midnight and sets the timer.
 * onReadable sees either an expiry, which is a day change, or ECANCELED, which is a clock set.
 * Both paths rearm before they run their callback, so the callback finds a timer already set for
 * the next midnight.
 */
#include "Platform/linux/WallClockWatch.h"

#include "Platform/linux/PlatformLog.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace bramlo {

namespace {

// The next local midnight after now, from the C library's idea of the zone.
std::time_t nextLocalMidnight() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Adding a day and zeroing the time leaves the rollover to mktime's normalisation: on 31
    // January at 14:00, tm_mday 32 becomes 1 February 00:00.
    local.tm_mday += 1;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // -1 lets mktime decide whether daylight saving is in force at that midnight, which can differ
    // from now.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace

WallClockWatch::WallClockWatch(std::function<void()> onDayChange, std::function<void()> onClockSet, QObject* parent)
    : QObject(parent), onDayChange_(std::move(onDayChange)), onClockSet_(std::move(onClockSet)) {
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) {
        PlatformLog::logOnce(Log::app(), "wallclock",
                             "no realtime timer; day changes and clock steps won't be noticed");
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &WallClockWatch::onReadable);
    rearm();
}

WallClockWatch::~WallClockWatch() {
    if (fd_ >= 0) ::close(fd_);
}

void WallClockWatch::rearm() {
    if (fd_ < 0) return;
    itimerspec spec{};
    spec.it_value.tv_sec = nextLocalMidnight();
    // With TFD_TIMER_ABSTIME, it_value is the wall-clock instant itself, and a zero it_interval
    // makes the timer fire once. TFD_TIMER_CANCEL_ON_SET makes the kernel cancel it when the
    // realtime clock jumps, which the next read reports as ECANCELED.
    timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
}

void WallClockWatch::onReadable() {
    std::uint64_t expirations = 0;
    const ssize_t result = ::read(fd_, &expirations, sizeof expirations);
    // ECANCELED is how the read reports that the clock was set.
    if (result < 0 && errno == ECANCELED) {
        handleClockSet();
        return;
    }
    if (result < 0) return; // spurious wake-up (EAGAIN)
    // The timer has no interval, so without rearming here no later midnight would ever be
    // reported.
    rearm();
    if (onDayChange_) onDayChange_();
}

void WallClockWatch::handleClockSet() {
    // A cancelled timer stays cancelled until it is set again.
    rearm();
    if (onClockSet_) onClockSet_();
}

} // namespace bramlo
