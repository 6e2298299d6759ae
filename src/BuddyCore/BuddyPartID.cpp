#include "BuddyCore/BuddyPartID.h"

namespace bramlo {
namespace {

// In the order of the enumeration, so a case's name sits at its index.
constexpr std::array<std::string_view, 34> names{
    "cape",           "body",      "tummy",    "waveArm",   "waveHand",       "earLeft",         "earRight",
    "hoodBack",       "hoodGloss", "sprout",   "face",      "cheekLeft",      "cheekRight",      "mask",
    "eyeLeft",        "eyeRight",  "irisLeft", "irisRight", "reflectionLeft", "reflectionRight", "highlightLeft",
    "highlightRight", "lidLeft",   "lidRight", "browLeft",  "browRight",      "mouth",           "hoodRim",
    "drawstring",     "gripArm",   "gripHand", "sparkles",  "sleepyZ",        "artwork"};

} // namespace

std::string_view rawValue(BuddyPartID id) { return names.at(static_cast<std::size_t>(id)); }

} // namespace bramlo
