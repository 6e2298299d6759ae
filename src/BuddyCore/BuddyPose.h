#pragma once

// One pose of a buddy: 26 numeric channels that every character, vector or
// sprite, is drawn from. Channels may overshoot their limits while springing;
// only the renderers clamp.

#include <array>
#include <cstddef>

namespace bramlo {

struct BuddyPose {
    // The defaults are the neutral pose, so `BuddyPose{}` equals `neutral()`.
    double slide = 1;    // 0 out of sight behind the edge, 1 fully in
    double lean = 0;     // lean of the whole body, degrees
    double headTilt = 0; // degrees
    double headX = 0;
    double headY = 0;
    double squish = 1;  // vertical squash and stretch, 1 = none
    double breathe = 0; // breathing phase
    double eyeOpen = 1; // 0 closed
    double eyeSmile = 0;
    double lookX = 0; // gaze, left (-) to right (+)
    double lookY = 0;
    double browRaise = 0; // raised (+) or lowered (-)
    double browSad = 0;
    double mouthOpen = 0;
    double mouthSmile = 0.4; // smile (+) or frown (-)
    double mouthSkew = 0;
    double gripReveal = 1; // hands gripping the edge shown
    double gripCurl = 1;
    double gripY = 0;
    double waveReveal = 0;
    double waveAngle = 0;
    double blush = 0.5;
    double droop = 0;
    double sparkle = 0;
    double sleepyZ = 0;
    double sproutSway = 0;

    using Channel = double BuddyPose::*;
    static constexpr std::size_t channelCount = 26;

    struct ChannelLimit {
        Channel channel;
        double lower;
        double upper;
    };

    // Every channel-wise operation walks the channels in this order, so results
    // are the same bit for bit whoever computes them.
    static const std::array<Channel, channelCount>& keyPaths();
    static const std::array<ChannelLimit, channelCount>& limits();

    static BuddyPose zero(); // the additive zero, and the velocity at rest
    static BuddyPose neutral();
    static BuddyPose hidden(); // out of sight, eyes at 0.6, hands not shown

    // Every channel forced into its limit; a NaN channel becomes its lower bound.
    BuddyPose clamped() const;

    BuddyPose& operator+=(const BuddyPose& other);
    BuddyPose& operator-=(const BuddyPose& other);
    friend BuddyPose operator+(BuddyPose a, const BuddyPose& b) { return a += b; }
    friend BuddyPose operator-(BuddyPose a, const BuddyPose& b) { return a -= b; }
    void scale(double factor);
    double magnitudeSquared() const;

    bool operator==(const BuddyPose&) const = default;
};

} // namespace bramlo
