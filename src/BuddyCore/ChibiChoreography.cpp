/*
 * Computes the target pose of a state from a resting pose. rest() starts from neutral and takes
 * lean, gaze and head tilt from the stage; personality and the style's swagger then shape the
 * tilt, the brows and the mouth skew. pose() hands that rest pose to one function per state, which
 * overwrites some channels, often switching at fixed times t into the state. Channels a state
 * function does not touch keep their rest value; hidden skips rest and returns the hidden pose.
 */
#include "BuddyCore/ChibiChoreography.h"

#include "BuddyCore/DeterministicMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bramlo::ChibiChoreography {
namespace {

constexpr double twoPi = 2 * std::numbers::pi;

// 2.2 waves a second.
constexpr double waveAngularSpeed = 13.823007675795091;
// Seconds for one full idle head sway.
constexpr double idleSwayPeriod = 5.2;

struct StageBase {
    double lean;
    double headTilt;
    double lookX;
    double lookY;
};

// Peeking from a side the buddy leans in towards the screen; from the bottom it
// looks up; the portrait stands nearly straight.
StageBase stageBase(const BuddyStage& stage) {
    // Left and right edges share the same base values; only the portrait and the bottom edge
    // differ.
    if (stage.isPortrait()) return {0, -5, 0.1, 0};
    if (stage.edge() == PeekEdge::bottom) return {-4, -7, -0.45, -0.35};
    return {-20, -9, -0.6, -0.1};
}

bool isPlayful(const PoseContext& context) { return context.personality == Personality::playful; }

// For the first 0.3 s the buddy stays out of sight (slide 0), though the grip already curls from
// 0.18 s. For example, at t = 0.2 gripCurl is 1 and slide is 0; from 0.3 s slide takes the rest
// value.
BuddyPose peekIn(BuddyPose p, const BuddyPose& r, double t) {
    p.gripCurl = t > 0.18 ? 1 : 0;
    if (t < 0.3) {
        p.slide = 0;
        p.headTilt = 0;
        p.eyeOpen = 0.7;
        p.lookX = 0;
        return p;
    }
    p.slide = r.slide;
    p.eyeOpen = t > 0.65 ? 1 : 0.85;
    p.mouthSkew = 0;
    p.mouthOpen = 0.2;
    p.browRaise = 0.45;
    return p;
}

BuddyPose idle(BuddyPose p, const BuddyPose& r, double t, const PoseContext& context) {
    if (context.reduceMotion) return p;
    // Sway amplitude in degrees; a quarter period in (t = 1.3 s) a playful buddy tilts 2.5 degrees
    // past its rest tilt.
    const double amplitude = isPlayful(context) ? 2.5 : 1.5;
    p.headTilt = r.headTilt + amplitude * DeterministicMath::sin(twoPi * t / idleSwayPeriod);
    return p;
}

BuddyPose lookAround(BuddyPose p, const BuddyPose& r, double t, const PoseContext& context) {
    // The side looked at first is fixed per buddy by its seed.
    const double d = (context.seed % 2 == 1) ? -1 : 1;
    if (t < 0.55) {
        p.lookX = -0.95 * d;
        p.headTilt = r.headTilt - 6 * d;
        p.lookY = 0.1;
    } else if (t < 1.15) {
        p.lookX = 0.55 * d;
        p.headTilt = r.headTilt + 5 * d;
        p.lookY = -0.75;
        p.browRaise = 0.5;
        p.mouthOpen = isPlayful(context) ? 0.15 : 0;
    }
    return p;
}

BuddyPose wave(BuddyPose p, double t) {
    p.waveReveal = 1;
    // The hand swings within plus or minus 24 degrees.
    p.waveAngle = 24 * DeterministicMath::sin(waveAngularSpeed * t);
    p.blush = 0.85;
    p.eyeSmile = 0.55;
    p.mouthSmile = 1;
    p.mouthOpen = 0.45;
    p.browRaise = 0.5;
    p.mouthSkew = 0;
    return p;
}

BuddyPose happy(BuddyPose p, const BuddyPose& r, double t) {
    p.eyeSmile = 1;
    p.sparkle = t < 0.85 ? 1 : 0;
    // Squashes to 0.88 for 0.12 s, stretches to 1.1 until 0.34 s, then has no squash.
    p.squish = t < 0.12 ? 0.88 : (t < 0.34 ? 1.1 : 1);
    p.headTilt = r.headTilt + 4;
    p.blush = 1;
    p.browRaise = 0.4;
    p.mouthOpen = 0.4;
    p.mouthSmile = 1;
    p.mouthSkew = 0;
    return p;
}

BuddyPose sad(BuddyPose p, const BuddyPose& r) {
    p.slide = 0.9;
    // Keeps 30% of the rest gaze sideways, so the buddy looks down and mostly ahead.
    p.lookX = 0.3 * r.lookX;
    p.lookY = 0.7;
    p.headTilt = r.headTilt - 4;
    p.blush = 0.2;
    p.browSad = 1;
    p.browRaise = 0;
    p.mouthSmile = -0.7;
    p.mouthOpen = 0;
    p.eyeOpen = 0.72;
    p.droop = 1;
    p.mouthSkew = 0;
    return p;
}

BuddyPose sleepy(BuddyPose p, const BuddyPose& r) {
    p.droop = 0.35;
    p.mouthSmile = 0.1;
    p.mouthOpen = 0.18;
    p.headTilt = r.headTilt - 10;
    p.sleepyZ = 1;
    p.browRaise = -0.2;
    p.lookY = 0.4;
    p.eyeOpen = 0.32;
    p.mouthSkew = 0;
    return p;
}

BuddyPose peekOut(BuddyPose p, double t) {
    p.slide = 0;
    // slide is 0 from the start; the curl lets go at 0.15 s and the hands vanish at 0.22 s.
    p.gripReveal = t > 0.22 ? 0 : 1;
    p.gripCurl = t > 0.15 ? 0 : 1;
    p.eyeOpen = 0.8;
    p.mouthSkew = 0;
    return p;
}

} // namespace

BuddyPose rest(const PoseContext& context, const ChibiStyle& style) {
    const double s = style.swagger;
    const bool playful = isPlayful(context);
    const StageBase base = stageBase(context.stage);

    BuddyPose p = BuddyPose::neutral();
    p.mouthSmile = 0.6;
    p.blush = 0.55;
    p.lean = base.lean;
    p.lookX = base.lookX;
    p.lookY = base.lookY;
    // Example: a playful buddy at a side edge with swagger 0 gives 1 × -9 × 1.3 = -11.7 degrees;
    // with swagger 1 it gives 1.35 × -9 × 1.3 = -15.795.
    p.headTilt = (1 + 0.35 * s) * base.headTilt * (playful ? 1.3 : 1.0);
    p.browRaise = (playful ? 0.2 : 0.0) - 0.25 * s;
    // Takes the larger of the personality floor and the swagger term; playful with swagger 0.4
    // gives max(0.3, 0.22) = 0.3.
    p.mouthSkew = std::max(playful ? 0.3 : 0.0, 0.55 * s);
    return p;
}

BuddyPose pose(BuddyState state, double t, const PoseContext& context, const ChibiStyle& style) {
    if (state == BuddyState::hidden) return BuddyPose::hidden();
    const BuddyPose r = rest(context, style);
    switch (state) {
    // r is passed twice: once as the copy to edit, once as the reference for offsets relative to
    // rest.
    case BuddyState::peekIn: return peekIn(r, r, t);
    case BuddyState::idle: return idle(r, r, t, context);
    case BuddyState::lookAround: return lookAround(r, r, t, context);
    case BuddyState::wave: return wave(r, t);
    case BuddyState::happy: return happy(r, r, t);
    case BuddyState::sad: return sad(r, r);
    case BuddyState::sleepy: return sleepy(r, r);
    case BuddyState::peekOut: return peekOut(r, t);
    case BuddyState::hidden: break;
    }
    // Only a value outside the enum gets here.
    return BuddyPose::hidden();
}

} // namespace bramlo::ChibiChoreography
