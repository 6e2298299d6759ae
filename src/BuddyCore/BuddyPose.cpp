/*
 * Builds the pose's channel table once and runs every channel-wise operation over it. limits()
 * pairs each member pointer with its bounds, and keyPaths() copies the pointers out of that table,
 * so both share one order. zero, clamped, the arithmetic operators, scale and magnitudeSquared all
 * iterate that order. Both tables are function-local statics, built on first use and shared by
 * every pose.
 */
#include "BuddyCore/BuddyPose.h"

#include <algorithm>
#include <cmath>

namespace bramlo {

const std::array<BuddyPose::Channel, BuddyPose::channelCount>& BuddyPose::keyPaths() {
    // The order is copied from limits() so the two arrays cannot disagree; the lambda runs only on
    // the first call.
    static const std::array<Channel, channelCount> paths = [] {
        std::array<Channel, channelCount> result{};
        for (std::size_t i = 0; i < channelCount; ++i) result[i] = limits()[i].channel;
        return result;
    }();
    return paths;
}

const std::array<BuddyPose::ChannelLimit, BuddyPose::channelCount>& BuddyPose::limits() {
    // The row order here is the channel order everywhere. The table must list exactly channelCount
    // rows: more fail to compile, and fewer leave null member pointers at the end.
    static const std::array<ChannelLimit, channelCount> table{{
        {&BuddyPose::slide, 0, 1},      {&BuddyPose::lean, -30, 30},       {&BuddyPose::headTilt, -30, 30},
        {&BuddyPose::headX, -8, 8},     {&BuddyPose::headY, -8, 8},        {&BuddyPose::squish, 0.85, 1.15},
        {&BuddyPose::breathe, 0, 1},    {&BuddyPose::eyeOpen, 0, 1},       {&BuddyPose::eyeSmile, 0, 1},
        {&BuddyPose::lookX, -1, 1},     {&BuddyPose::lookY, -1, 1},        {&BuddyPose::browRaise, -1, 1},
        {&BuddyPose::browSad, 0, 1},    {&BuddyPose::mouthOpen, 0, 1},     {&BuddyPose::mouthSmile, -1, 1},
        {&BuddyPose::mouthSkew, -1, 1}, {&BuddyPose::gripReveal, 0, 1},    {&BuddyPose::gripCurl, 0, 1},
        {&BuddyPose::gripY, -30, 30},   {&BuddyPose::waveReveal, 0, 1},    {&BuddyPose::waveAngle, -40, 40},
        {&BuddyPose::blush, 0, 1},      {&BuddyPose::droop, 0, 1},         {&BuddyPose::sparkle, 0, 1},
        {&BuddyPose::sleepyZ, 0, 1},    {&BuddyPose::sproutSway, -40, 40},
    }};
    return table;
}

BuddyPose BuddyPose::zero() {
    BuddyPose pose;
    // An explicit loop, because BuddyPose{} gives the neutral defaults (slide 1, squish 1,
    // gripReveal 1, ...), not zeros.
    for (Channel c : keyPaths()) pose.*c = 0;
    return pose;
}

BuddyPose BuddyPose::neutral() { return BuddyPose{}; }

BuddyPose BuddyPose::hidden() {
    // Starting from zero leaves slide and gripReveal at 0, so the buddy is out of sight with no
    // hands shown; squish goes back to 1, which means no squash.
    BuddyPose pose = zero();
    pose.squish = 1;
    pose.eyeOpen = 0.6;
    pose.mouthSmile = 0.4;
    pose.blush = 0.5;
    return pose;
}

BuddyPose BuddyPose::clamped() const {
    BuddyPose result = *this;
    for (const ChannelLimit& limit : limits()) {
        double& v = result.*limit.channel;
        // The NaN test comes first because std::max(NaN, lower) returns the NaN and it would pass
        // through. Examples: lean 45 becomes 30, squish 0.5 becomes 0.85, a NaN headX becomes -8.
        v = std::isnan(v) ? limit.lower : std::min(std::max(v, limit.lower), limit.upper);
    }
    return result;
}

BuddyPose& BuddyPose::operator+=(const BuddyPose& other) {
    for (Channel c : keyPaths()) this->*c += other.*c;
    return *this;
}

BuddyPose& BuddyPose::operator-=(const BuddyPose& other) {
    for (Channel c : keyPaths()) this->*c -= other.*c;
    return *this;
}

void BuddyPose::scale(double factor) {
    for (Channel c : keyPaths()) this->*c *= factor;
}

// Squares are summed in keyPaths order, so the rounding is reproducible. Degree channels (up to
// 40) outweigh the 0 to 1 channels in this sum.
double BuddyPose::magnitudeSquared() const {
    double sum = 0;
    for (Channel c : keyPaths()) sum += (this->*c) * (this->*c);
    return sum;
}

} // namespace bramlo
