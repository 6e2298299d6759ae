#pragma once

// Drives one number along a spring for a widget: a property of a QObject, or a
// callback. Time comes from the steady clock, so a change of the wall clock
// neither freezes nor jumps an animation. With Reduce Motion on, the value
// instead crosses to its target in a short linear fade with no overshoot;
// widgets that use the value for geometry (scale, position) leave it out then.
//
// Main thread only; ticks on a timer only while it moves.

#include "DesignSystem/SpringMotion.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

namespace bramlo {

class SpringAnimator final : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;
    using TimeSource = std::function<Clock::time_point()>;
    using ValueCallback = std::function<void(double)>;

    // How long a Reduce Motion fade takes.
    static constexpr double fadeDuration = 0.15;
    // Close enough to the target to stop: far below a visible difference for
    // scales, opacities and progress values between 0 and 1.
    static constexpr double settleTolerance = 0.0005;

    SpringAnimator(Spring spring, ValueCallback onValue, QObject* parent = nullptr);
    // Writes the value into `target`'s qreal property `property`.
    SpringAnimator(Spring spring, QObject* target, const char* property, QObject* parent = nullptr);

    void setSpring(Spring spring) { motion_.spring = spring; }
    Spring spring() const { return motion_.spring; }

    // Starts moving towards `target` from the current value and velocity.
    void animateTo(double target);
    // Sets the value at once and stops.
    void jumpTo(double value);

    double value() const { return motion_.value; }
    double target() const { return motion_.target; }
    double velocity() const { return motion_.velocity; }
    bool isAnimating() const { return animating_; }
    // Whether the running animation is a Reduce Motion fade.
    bool isFading() const { return fading_; }

    // Tests drive the animator with their own steady time and call tick().
    void setTimeSource(TimeSource now);
    // Advances to the time source's now and publishes the value.
    void tick();

signals:
    void settled();

private:
    void publish();
    void startTicking();
    void finish();

    SpringMotion motion_;
    ValueCallback onValue_;
    TimeSource now_;
    QTimer timer_;
    Clock::time_point last_{};
    bool animating_ = false;
    bool fading_ = false;
    double fadeFrom_ = 0;
    double fadeElapsed_ = 0;
};

} // namespace bramlo
