#include "BuddyCore/qt/QtFrameClock.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace bramlo {
namespace {

// Whole milliseconds, rounded down so the clock never runs slower than asked
// (16 ms at 60 frames a second, 83 ms at 12); the animator measures real time
// between ticks, so the motion does not depend on the exact interval.
int periodFor(double framesPerSecond) {
    const double ms = std::floor(1000.0 / framesPerSecond);
    return static_cast<int>(std::clamp(ms, 1.0, 1000.0));
}

} // namespace

QtFrameClock::QtFrameClock() : timer_(new QTimer) {
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { fire(); });
}

QtFrameClock::~QtFrameClock() {
    *alive_ = false;
    timer_->stop();
    QObject::disconnect(timer_, nullptr, nullptr, nullptr);
    if (inHandler_) {
        timer_->deleteLater();
    } else {
        delete timer_;
    }
}

void QtFrameClock::setTickHandler(TickHandler handler) { handler_ = std::move(handler); }

void QtFrameClock::start(double framesPerSecond) {
    // A rate that is no rate at all stops the clock rather than spinning it.
    if (!(framesPerSecond > 0)) return stop();
    periodMilliseconds_ = periodFor(framesPerSecond);
    // Smooth motion wants every frame on time; a resting buddy can let the
    // system batch its wake-ups.
    timer_->setTimerType(periodMilliseconds_ < 50 ? Qt::PreciseTimer : Qt::CoarseTimer);
    // The first tick comes at once: it sets the animator's reference time.
    firstTickPending_ = true;
    timer_->start(0);
}

void QtFrameClock::stop() {
    firstTickPending_ = false;
    timer_->stop();
}

bool QtFrameClock::isRunning() const { return timer_->isActive(); }

int QtFrameClock::intervalMilliseconds() const { return timer_->interval(); }

void QtFrameClock::fire() {
    const auto alive = alive_;
    if (firstTickPending_) {
        firstTickPending_ = false;
        timer_->setInterval(periodMilliseconds_);
    }
    inHandler_ = true;
    if (handler_) {
        const TickHandler handler = handler_;
        handler(std::chrono::steady_clock::now());
    }
    if (*alive) inHandler_ = false;
}

} // namespace bramlo
