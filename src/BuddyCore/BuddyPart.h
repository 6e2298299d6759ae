#pragma once

// One drawable piece of a character: an outline, its fill, an optional clip
// and stroke, and its opacity. A character hands renderers a list of parts in
// drawing order, the first drawn first.

#include "BuddyCore/BuddyPaint.h"
#include "BuddyCore/BuddyPartID.h"
#include "BuddyCore/BuddyPath.h"

#include <optional>

namespace bramlo {

struct BuddyStroke {
    BuddyPaint paint;
    double width = 1;
    bool operator==(const BuddyStroke&) const = default;
};

struct BuddyPart {
    BuddyPartID id;
    BuddyPath path;
    BuddyPaint paint;
    std::optional<BuddyPath> clip{};     // when present the part shows only inside it
    std::optional<BuddyStroke> stroke{}; // drawn over the fill
    bool isEffect = false;               // decorative; left out when effects are off
    double opacity = 1;

    // The area to fill: the path, cut to the clip (non-zero winding) when there is one.
    BuddyPath visiblePath() const;

    bool operator==(const BuddyPart&) const = default;
};

} // namespace bramlo
