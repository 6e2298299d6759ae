#pragma once

// The vector buddy's rig: one pose in, the parts that draw it out. A hooded,
// round-headed figure with a small body, two sleeved arms and a big-eyed face;
// the style adds a crown (sprout or cat ears), a cape, a tummy patch, an eye
// mask and hood drawstrings. Pure geometry, no state: the fixed outlines are
// built once and only transformed per frame.
//
// Rig space: x to the right, y downward, one unit a canvas point; the figure is
// centred on x = 100 with its feet at y = 246. A side peek is always drawn as
// a right-edge peek and mirrored for the left edge at the very end.

#include "BuddyCore/BuddyCharacter.h"
#include "BuddyCore/ChibiStyle.h"
#include "characters/BramloCharacter/AffineTransform.h"

#include <vector>

namespace bramlo {

namespace ChibiRig {

struct Offset {
    double dx = 0;
    double dy = 0;
    bool operator==(const Offset&) const = default;
};

// Where the figure stands on a stage's canvas.
struct Layout {
    Size size;
    Point basePosition;  // where rig `base` lands when fully shown
    Offset hiddenOffset; // how far the figure moves away when fully hidden
    bool mirrored = false;
    bool operator==(const Layout&) const = default;
};

// Canvas points, and the directions (radians) from palm to fingers.
struct HandAnchors {
    Point grip;
    double gripFingerAngle = 0;
    Point wave;
    double waveFingerAngle = 0;
    bool operator==(const HandAnchors&) const = default;
};

inline constexpr Point base{100, 246};
inline constexpr Point neck{100, 168};
inline constexpr Point hoodCenter{100, 98};
inline constexpr Point faceCenter{100, 110};
inline constexpr Point leftShoulder{66, 176};
inline constexpr Point rightShoulder{134, 176};
inline constexpr double eyeSpacing = 27;
inline constexpr double eyeY = 113;
inline constexpr double eyeRX = 15;
inline constexpr double eyeRY = 18;
inline constexpr double irisRX = 12.5;
inline constexpr double irisRY = 15.5;
inline constexpr double sleeveWidth = 17;
inline constexpr double handRadius = 10.5;
inline constexpr Point sproutBase{100, 24};

Layout layout(const BuddyStage& stage);

// The whole figure in painting order, in the stage's canvas coordinates.
// The pose is clamped first.
std::vector<BuddyPart> parts(const BuddyPose& pose, const BuddyStage& stage, const BuddyPalette& palette,
                             const ChibiStyle& style);

// `bodyT` is the body transform of `pose` (see bodyTransform).
HandAnchors handAnchors(const BuddyStage& stage, const Layout& layout, const BuddyPose& pose,
                        const AffineTransform& bodyT);

// Rig space to canvas for the body, and for the head (tilt about the neck,
// then the body), of a clamped pose.
AffineTransform bodyTransform(const BuddyPose& pose, const Layout& layout);
AffineTransform headTransform(const BuddyPose& pose, const AffineTransform& bodyT);

// The fixed outlines, in rig space, built once.
const BuddyPath& hood();
const BuddyPath& face();
const BuddyPath& rim();
const BuddyPath& gloss();
const BuddyPath& body();
const BuddyPath& tummy();
const BuddyPath& drawstrings();
const BuddyPath& sprout();

// Part makers; each path lies in the space of its arguments.
BuddyPath hand(Point at, double fingers, double spread, double curl);
// side -1 is the left ear, +1 the right one.
BuddyPath ear(Point pivot, double side);
BuddyPath eyeMask(double turnX, double turnY, double raise);
// Upper and lower lid of one eye, both wound clockwise: where they overlap
// (a blink while smiling) the non-zero fill stays closed.
BuddyPath lids(Point center, double open, double smile);
BuddyPath mouth(Point center, double open, double smile, double skew);
BuddyPath cape(double flutter);

inline AffineTransform rotation(double radians, Point around) { return AffineTransform::rotation(radians, around); }
// A paint moved with its outline: gradient end points and radial centres
// are transformed, radii and colours kept.
BuddyPaint transformed(const BuddyPaint& paint, const AffineTransform& transform);
double radians(double degrees);
// v limited to [-limit, limit].
double clamp(double v, double limit);

} // namespace ChibiRig

} // namespace bramlo
