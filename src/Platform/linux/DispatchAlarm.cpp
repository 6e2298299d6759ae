#include "Platform/linux/DispatchAlarm.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

#include <sys/timerfd.h>
#include <unistd.h>

namespace bramlo {
namespace {

// The earliest deadline the timer can hold: a zero itimerspec disarms the
// timer instead of firing it, so past dates (and dates before 1970) are moved
// to one nanosecond after the epoch, which has passed and so fires at once.
constexpr timespec earliestDeadline{0, 1};

timespec deadlineFor(Date date) {
    const double seconds = date.unixSeconds();
    if (!(seconds > 0)) return earliestDeadline; // NaN lands here too
    // Far beyond anything a reminder needs, and within time_t.
    constexpr double latest = 1.0e15;
    if (seconds >= latest) return timespec{static_cast<time_t>(latest), 0};
    double whole = 0;
    const double fraction = std::modf(seconds, &whole);
    timespec deadline{static_cast<time_t>(whole), static_cast<long>(std::ceil(fraction * 1e9))};
    if (deadline.tv_nsec >= 1'000'000'000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1'000'000'000L;
    }
    if (deadline.tv_sec == 0 && deadline.tv_nsec == 0) return earliestDeadline;
    return deadline;
}

} // namespace

DispatchAlarm::DispatchAlarm() {
    descriptor_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (descriptor_ < 0) throw std::system_error(errno, std::generic_category(), "Couldn't create the reminder alarm");
    notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { timerReadable(); });
}

DispatchAlarm::~DispatchAlarm() {
    notifier_.reset();
    ::close(descriptor_);
}

void DispatchAlarm::setAlarm(std::optional<Date> date, std::function<void()> handler) {
    disarm();
    if (!date) return;
    handler_ = std::move(handler);
    if (!handler_) handler_ = [] {}; // armed all the same, so isArmed tells the truth
    deadline_ = deadlineFor(*date);
    arm(deadline_);
}

void DispatchAlarm::clockWasSet() {
    if (isArmed()) arm(deadline_);
}

void DispatchAlarm::arm(const timespec& deadline) {
    const itimerspec value{timespec{0, 0}, deadline};
    if (::timerfd_settime(descriptor_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &value, nullptr) != 0) {
        // Only invalid arguments fail here, and deadlineFor never makes one.
        throw std::system_error(errno, std::generic_category(), "Couldn't arm the reminder alarm");
    }
}

void DispatchAlarm::disarm() {
    handler_ = nullptr;
    const itimerspec zero{};
    ::timerfd_settime(descriptor_, 0, &zero, nullptr);
}

void DispatchAlarm::timerReadable() {
    // Reading empties the descriptor, else the notifier would wake us again at once.
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(descriptor_, &expirations, sizeof expirations);
    if (got < 0) {
        if (errno == ECANCELED) clockWasSet();
        return; // EAGAIN: a wake from a timer that was re-armed since
    }
    if (!isArmed()) return;
    // Idle before the call: the handler usually arms the next alarm.
    auto handler = std::exchange(handler_, nullptr);
    handler();
}

} // namespace bramlo
