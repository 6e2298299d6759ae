// The rig's placement on each stage, its body and head transforms, the hand
// anchors and the small utilities the parts are built with.

#include "characters/BramloCharacter/ChibiRig.h"

#include "characters/BramloCharacter/BuddyShapes.h"

#include <algorithm>
#include <numbers>

namespace bramlo {

ChibiRig::Layout ChibiRig::layout(const BuddyStage& stage) {
    // Portrait ignores the edge: the figure is centred on a 220-wide canvas and sits 280 lower
    // when hidden. Any other stage has its edge dereferenced, so it must report one.
    if (stage.isPortrait()) return {{220, 272}, {110, 262}, {0, 280}, false};
    switch (*stage.edge()) {
    case PeekEdge::bottom: return {{260, 200}, {142, 286}, {0, 210}, false};
    // Uses the same size, base and hidden offset as the right edge; only the mirrored flag
    // differs.
    case PeekEdge::left: return {{220, 270}, {238, 266}, {196, 0}, true};
    case PeekEdge::right: break;
    }
    // The right edge breaks out of the switch and reaches this return.
    return {{220, 270}, {238, 266}, {196, 0}, false};
}

AffineTransform ChibiRig::bodyTransform(const BuddyPose& p, const Layout& layout) {
    // hidden goes from 0 at slide 1 to 1 at slide 0 and scales the hidden offset. A side peek at
    // slide 0.5 sits 98 to the right of its base position.
    const double hidden = 1 - p.slide;
    // base goes to the origin first, so squash and lean pivot at the feet before the figure is
    // placed. The x scale is the inverse of the y scale, so squish keeps the area: squish 1.25
    // gives 0.8 wide and 1.25 tall. Each unit of breathe then adds 1.8% of height.
    return AffineTransform::translation(-base.x, -base.y)
        .then(AffineTransform::scale(1 / p.squish, p.squish * (1 + 0.018 * p.breathe)))
        .then(AffineTransform::rotation(radians(p.lean)))
        .then(AffineTransform::translation(layout.basePosition.x + layout.hiddenOffset.dx * hidden,
                                           layout.basePosition.y + layout.hiddenOffset.dy * hidden));
}

AffineTransform ChibiRig::headTransform(const BuddyPose& p, const AffineTransform& bodyT) {
    // Droop 1 lowers the head by 5 and breathe 1 raises it by 1.4 before the result is limited to
    // 8 either way. The tilt pivots at the neck, and the body transform is applied last, so the
    // head follows the lean and the squash.
    return AffineTransform::translation(clamp(p.headX, 8), clamp(p.headY + 5 * p.droop - 1.4 * p.breathe, 8))
        .then(rotation(radians(p.headTilt), neck))
        .then(bodyT);
}

ChibiRig::HandAnchors ChibiRig::handAnchors(const BuddyStage& stage, const Layout& layout, const BuddyPose& p,
                                            const AffineTransform& bodyT) {
    using BuddyShapes::lerp;
    const double W = layout.size.width;
    const double H = layout.size.height;
    const double gr = p.gripReveal;
    const double wr = p.waveReveal;
    const double wa = radians(p.waveAngle);
    const Point hip = bodyT.apply({146, 214}); // the wave hand's rest at the right hip
    const double pi = std::numbers::pi;

    if (stage.isPortrait()) {
        // gripReveal slides the grip hand from a point on the body to one lower and further out,
        // with the fingers a little past straight down. waveReveal lifts the wave hand from the
        // hip toward the upper right; past 0.5 its finger angle switches from resting to following
        // the wave angle.
        return {lerp(bodyT.apply({70, 196}), bodyT.apply({52, 214}), gr), pi / 2 + 0.25,
                lerp(hip, bodyT.apply({184, 150}), wr), wr > 0.5 ? wa - pi / 2 : pi / 2 - 0.25};
    }
    if (stage.edge() == PeekEdge::bottom) {
        // These are canvas coordinates, not passed through bodyT. gripReveal raises both hands by
        // 38 from below the canvas, and the grip fingers point straight up.
        return {{0.55 * W - 58 + p.gripY, H + 34 - 38 * gr},
                -pi / 2,
                lerp(Point{0.55 * W + 56, H + 34 - 38 * gr}, Point{0.55 * W + 100, H - 132}, wr),
                wr * wa - pi / 2};
    }
    // Side edges: the gripping hand holds the edge, the waving one swings up
    // from the hip to above the head.
    const Point raised = rotation(wa / 4, {W - 22, H - 200}).apply({W - 22, H - 240});
    // gripReveal brings the grip hand from 34 beyond the right edge to 8 inside it, with the
    // fingers pointing left.
    return {{lerp(W + 34, W - 8, gr), lerp(H - 66 + p.gripY, H - 72 + p.gripY, gr)},
            pi,
            lerp(hip, raised, wr),
            wr * wa - pi / 2};
}

BuddyPaint ChibiRig::transformed(const BuddyPaint& paint, const AffineTransform& t) {
    // Radii are not transformed, so a transform that scales leaves a radial gradient's size
    // unchanged. Any other kind of paint is returned as it is.
    if (const auto* linear = paint.as<BuddyPaint::Linear>()) {
        return BuddyPaint::linear(linear->colors, t.apply(linear->from), t.apply(linear->to));
    }
    if (const auto* radial = paint.as<BuddyPaint::Radial>()) {
        return BuddyPaint::radial(radial->colors, t.apply(radial->center), radial->startRadius, radial->endRadius);
    }
    return paint;
}

double ChibiRig::radians(double degrees) { return degrees * std::numbers::pi / 180; }

// std::clamp requires -limit <= limit, so limit must not be negative.
double ChibiRig::clamp(double v, double limit) { return std::clamp(v, -limit, limit); }

} // namespace bramlo
