#pragma once

namespace bramlo {

// The machine's situation when a reminder comes due.
struct DeliveryContext {
    bool focusModeEnabled = false;  // the user's "Focus mode" setting
    bool systemFocusActive = false; // do-not-disturb is on (and readable)
    bool focusStatusKnown = false;  // the do-not-disturb state can be read
    bool screenLocked = false;
    double idleSeconds = 0.0; // since the last input event

    bool operator==(const DeliveryContext&) const = default;
};

// How a due reminder reaches the user.
class DeliveryDecision {
public:
    enum class Kind { notify, peek, queue };

    static DeliveryDecision notify(bool passive) { return DeliveryDecision(Kind::notify, passive); }
    static DeliveryDecision peek() { return DeliveryDecision(Kind::peek, false); }
    static DeliveryDecision queue() { return DeliveryDecision(Kind::queue, false); }

    Kind kind() const { return kind_; }
    // Only meaningful for notify: a quiet notification without sound.
    bool passive() const { return passive_; }

    bool operator==(const DeliveryDecision& o) const {
        return kind_ == o.kind_ && (kind_ != Kind::notify || passive_ == o.passive_);
    }

private:
    DeliveryDecision(Kind kind, bool passive) : kind_(kind), passive_(passive) {}
    Kind kind_;
    bool passive_;
};

namespace DeliveryPolicy {

// Idle this long or longer and the user counts as away.
inline constexpr double idleThreshold = 120.0;

// With the Focus-mode setting on and no do-not-disturb active, an ordinary
// reminder goes out as a notification at once; anything else peeks while the
// user is at the machine and waits while the screen is locked or they are away.
DeliveryDecision decide(bool isHighPriority, const DeliveryContext& context);

} // namespace DeliveryPolicy
} // namespace bramlo
