#pragma once

// The identifiers of a character's drawable parts. They name the pieces of the
// vector character; `artwork` is a sprite buddy's single image, and `face` also
// marks where a sprite buddy's face is (the peek panel aligns its bubble on it).

#include "Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace bramlo {

enum class BuddyPartID {
    cape,
    body,
    tummy,
    waveArm,
    waveHand,
    earLeft,
    earRight,
    hoodBack,
    hoodGloss,
    sprout,
    face,
    cheekLeft,
    cheekRight,
    mask,
    eyeLeft,
    eyeRight,
    irisLeft,
    irisRight,
    reflectionLeft,
    reflectionRight,
    highlightLeft,
    highlightRight,
    lidLeft,
    lidRight,
    browLeft,
    browRight,
    mouth,
    hoodRim,
    drawstring,
    gripArm,
    gripHand,
    sparkles,
    sleepyZ,
    artwork
};

template <>
inline constexpr std::array<BuddyPartID, 34> allCases<BuddyPartID>{
    BuddyPartID::cape,          BuddyPartID::body,           BuddyPartID::tummy,          BuddyPartID::waveArm,
    BuddyPartID::waveHand,      BuddyPartID::earLeft,        BuddyPartID::earRight,       BuddyPartID::hoodBack,
    BuddyPartID::hoodGloss,     BuddyPartID::sprout,         BuddyPartID::face,           BuddyPartID::cheekLeft,
    BuddyPartID::cheekRight,    BuddyPartID::mask,           BuddyPartID::eyeLeft,        BuddyPartID::eyeRight,
    BuddyPartID::irisLeft,      BuddyPartID::irisRight,      BuddyPartID::reflectionLeft, BuddyPartID::reflectionRight,
    BuddyPartID::highlightLeft, BuddyPartID::highlightRight, BuddyPartID::lidLeft,        BuddyPartID::lidRight,
    BuddyPartID::browLeft,      BuddyPartID::browRight,      BuddyPartID::mouth,          BuddyPartID::hoodRim,
    BuddyPartID::drawstring,    BuddyPartID::gripArm,        BuddyPartID::gripHand,       BuddyPartID::sparkles,
    BuddyPartID::sleepyZ,       BuddyPartID::artwork};

// The case name, e.g. "waveArm".
std::string_view rawValue(BuddyPartID id);

} // namespace bramlo
