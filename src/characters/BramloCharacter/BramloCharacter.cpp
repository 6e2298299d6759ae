/*
 * Implements the character interface by handing canvas size, parts and target poses to the shared
 * rig and choreography, always with the class's fixed style. It picks the palette by colour scheme
 * and the spring by personality. It also builds the glyph by fitting a cached head outline into a
 * rectangle.
 */
#include "characters/BramloCharacter/BramloCharacter.h"

#include "BuddyCore/ChibiChoreography.h"
#include "characters/BramloCharacter/BramloPalette.h"
#include "characters/BramloCharacter/BuddyShapes.h"
#include "characters/BramloCharacter/ChibiRig.h"

#include <algorithm>

namespace bramlo {
namespace {

// The glyph's design box in rig space: sprout tip to chin, hood side to side.
constexpr Rect glyphBox{14, -4, 172, 182};

// Each outline stays a separate subpath, so the caller's even-odd fill decides the holes. The eye
// ellipses sit 27 either side of x = 100.
BuddyPath glyphOutline() {
    BuddyPath path = ChibiRig::sprout();
    path.addPath(ChibiRig::hood());
    path.addPath(BuddyShapes::ellipse({100, 110}, 60, 52, true));
    path.addPath(BuddyShapes::ellipse({73, 113}, 12, 15, true));
    path.addPath(BuddyShapes::ellipse({127, 113}, 12, 15, true));
    return path;
}

} // namespace

Size BramloCharacter::canvasSize(const BuddyStage& stage) const { return ChibiRig::layout(stage).size; }

BuddyPalette BramloCharacter::palette(ColorScheme scheme) const {
    // Any scheme other than dark gets the light palette.
    return scheme == ColorScheme::dark ? BramloPalette::dark() : BramloPalette::light();
}

std::vector<BuddyPart> BramloCharacter::parts(const BuddyPose& pose, const BuddyStage& stage,
                                              const BuddyPalette& palette) const {
    return ChibiRig::parts(pose, stage, palette, style);
}

BuddyPose BramloCharacter::targetPose(BuddyState state, double timeInState, const PoseContext& context) const {
    return ChibiChoreography::pose(state, timeInState, context, style);
}

SpringParameters BramloCharacter::spring(Personality personality) const {
    // Any personality other than playful gets the calm spring.
    return personality == Personality::playful ? SpringParameters::playful() : SpringParameters::calm();
}

BuddyPath BramloCharacter::glyph(const Rect& rect) {
    // Built on the first call. Later calls only transform this shared outline.
    static const BuddyPath outline = glyphOutline();
    // A rectangle given with a negative width or height means the same area.
    const double width = rect.maxX() - rect.minX();
    const double height = rect.maxY() - rect.minY();
    // Taking the smaller ratio keeps the aspect, so the glyph fills one dimension and is centred
    // in the other. An 86 by 182 rect gives min(0.5, 1.0) = 0.5.
    const double s = std::min(width / glyphBox.width, height / glyphBox.height);
    // Moves the design box's centre to the origin, scales there, then moves it to the rect's
    // centre, so scaling never shifts the glyph off centre.
    return AffineTransform::translation(-glyphBox.midX(), -glyphBox.midY())
        .then(AffineTransform::scale(s, s))
        .then(AffineTransform::translation(rect.midX(), rect.midY()))
        .apply(outline);
}

} // namespace bramlo
