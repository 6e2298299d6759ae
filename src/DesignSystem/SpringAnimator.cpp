#include "DesignSystem/SpringAnimator.h"

#include "DesignSystem/Appearance.h"

#include <QVariant>

#include <algorithm>

namespace bramlo {
namespace {

// About the refresh rate of common screens; the spring's exact solution makes
// the curve independent of how evenly the ticks come.
constexpr int tickMilliseconds = 8;

} // namespace

SpringAnimator::SpringAnimator(Spring spring, ValueCallback onValue, QObject* parent)
    : QObject(parent), onValue_(std::move(onValue)), now_([] { return Clock::now(); }) {
    motion_.spring = spring;
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(tickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &SpringAnimator::tick);
}

SpringAnimator::SpringAnimator(Spring spring, QObject* target, const char* property, QObject* parent)
    : SpringAnimator(
          spring,
          [target = QPointer<QObject>(target), name = QByteArray(property)](double value) {
              if (target) target->setProperty(name.constData(), QVariant(static_cast<qreal>(value)));
          },
          parent) {
    if (target) motion_.snap(target->property(property).toDouble());
}

void SpringAnimator::setTimeSource(TimeSource now) { now_ = std::move(now); }

void SpringAnimator::animateTo(double target) {
    if (!animating_ && target == motion_.value) {
        motion_.snap(target);
        return;
    }
    const bool wasFading = fading_;
    fading_ = Appearance::shared().reduceMotion();
    if (fading_) {
        // A fade starts from wherever the value is now, spring or fade.
        fadeFrom_ = motion_.value;
        fadeElapsed_ = 0;
        motion_.velocity = 0;
    } else if (wasFading) {
        motion_.velocity = 0;
    }
    motion_.target = target;
    startTicking();
}

void SpringAnimator::jumpTo(double value) {
    motion_.snap(value);
    fading_ = false;
    publish();
    if (animating_) finish();
}

void SpringAnimator::startTicking() {
    last_ = now_();
    if (!animating_) {
        animating_ = true;
        timer_.start();
    }
}

void SpringAnimator::tick() {
    if (!animating_) return;
    const Clock::time_point now = now_();
    // A steady clock never goes back; should a time source ever do so, the
    // step counts as no time rather than running the spring backwards.
    const double dt = std::max(0.0, std::chrono::duration<double>(now - last_).count());
    last_ = std::max(last_, now);
    if (fading_) {
        fadeElapsed_ += dt;
        const double progress = std::min(1.0, fadeElapsed_ / fadeDuration);
        motion_.value = fadeFrom_ + (motion_.target - fadeFrom_) * progress;
        if (progress >= 1) motion_.snap(motion_.target);
    } else {
        motion_.step(dt);
        if (motion_.isSettled(settleTolerance)) motion_.snap(motion_.target);
    }
    publish();
    if (motion_.value == motion_.target && motion_.velocity == 0) finish();
}

void SpringAnimator::publish() {
    if (onValue_) onValue_(motion_.value);
}

void SpringAnimator::finish() {
    animating_ = false;
    fading_ = false;
    timer_.stop();
    emit settled();
}

} // namespace bramlo
