#include "BuddyCore/qt/QtFrameClock.h"

#include <QTimer>

#include <chrono>
#include <cmath>
#include <utility>

namespace bramlo {

QtFrameClock::QtFrameClock() : timer_(new QTimer) {
    // Each tick sets the wait for the next one, from the schedule.
    timer_->setSingleShot(true);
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
    if (!(framesPerSecond > 0) || !std::isfinite(framesPerSecond)) return stop();
    schedule_.start(framesPerSecond, std::chrono::steady_clock::now());
    // Smooth motion wants every frame on time; a resting buddy can let the
    // system batch its wake-ups.
    timer_->setTimerType(schedule_.period() < std::chrono::milliseconds(50) ? Qt::PreciseTimer : Qt::CoarseTimer);
    // The first tick comes at once: it sets the animator's reference time.
    timer_->start(0);
}

void QtFrameClock::stop() { timer_->stop(); }

bool QtFrameClock::isRunning() const { return timer_->isActive(); }

std::chrono::nanoseconds QtFrameClock::period() const { return schedule_.period(); }

FrameInstant QtFrameClock::nextTick() const { return schedule_.nextTick(); }

void QtFrameClock::fire() {
    const auto alive = alive_;
    const FrameInstant now = std::chrono::steady_clock::now();
    // Timed before the handler runs, which may restart or stop the clock.
    timer_->start(schedule_.waitAfterTick(now));
    inHandler_ = true;
    if (handler_) {
        const TickHandler handler = handler_;
        handler(now);
    }
    if (*alive) inHandler_ = false;
}

} // namespace bramlo
