#pragma once

// The feature switch that dresses the vector character (crown, garments,
// markings) and the attitude its resting pose carries.

namespace bramlo {

struct ChibiStyle {
    enum class Crown { sprout, catEars };

    Crown crown;
    bool hasEyeMask;
    bool hasCape;
    bool hasTummyPatch;
    bool hasDrawstrings;
    // Deeper head tilt, lower brows and a skewed mouth at rest; 0 is none.
    double swagger;

    bool operator==(const ChibiStyle&) const = default;
};

} // namespace bramlo
