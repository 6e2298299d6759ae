// The rig's part list: every piece of the figure in painting order, each
// outline and gradient moved by the transform of the body or the head.

#include "characters/BramloCharacter/BuddyShapes.h"
#include "characters/BramloCharacter/ChibiRig.h"

#include <optional>

namespace bramlo {
namespace {

using BuddyShapes::ellipse;

// A warm white for the eye whites that every palette shares.
constexpr RGBA eyeWhite{1.0, 0.99, 0.97, 1.0};

// Builds one frame's part list. Each add step appends parts already mapped to the canvas, and the
// step order in build is the painting order, so later parts cover earlier ones.
class RigFrame {
public:
    // Fields initialise in declaration order, and this list relies on it: layout feeds bodyT, and
    // bodyT feeds headT and the hand anchors, so the head and hands follow the body. turnX and
    // turnY shift the features with the gaze; for example, lookX = 1 moves the eyes 4 to the
    // right.
    RigFrame(const BuddyPose& pose, const BuddyStage& stage, const BuddyPalette& palette, const ChibiStyle& style)
        : p(pose.clamped()), c(palette), style(style), layout(ChibiRig::layout(stage)),
          bodyT(ChibiRig::bodyTransform(p, layout)), headT(ChibiRig::headTransform(p, bodyT)),
          hands(ChibiRig::handAnchors(stage, layout, p, bodyT)), turnX(4 * p.lookX), turnY(3 * p.lookY) {}

    // Call this once, because it moves the parts out. The wave arm comes before the head, so the
    // head covers its shoulder. The grip arm comes after the hood rim, so it sits in front of it.
    std::vector<BuddyPart> build() {
        // With every optional part, the steps below add 32 parts, so the vector never has to
        // regrow.
        parts.reserve(33);
        addBody();
        addWaveArm();
        addCrown();
        addHead();
        addEye(-1);
        addEye(+1);
        addBrowsAndMouth();
        addHoodFront();
        addGripArm();
        addEffects();
        if (layout.mirrored) mirror();
        return std::move(parts);
    }

private:
    // A part drawn from rig-space outline and paint through a transform.
    BuddyPart& add(BuddyPartID id, const BuddyPath& path, const BuddyPaint& paint, const AffineTransform& t) {
        // Path and paint are mapped together, so gradients move with their shapes. A clip set on
        // the returned part is not mapped here, so it must already be in canvas space.
        return parts.emplace_back(BuddyPart{id, t.apply(path), ChibiRig::transformed(paint, t)});
    }

    // Ears, sprout (0.7 of the rim's alpha) and hood get an outline only where
    // the palette's rim is visible at all.
    std::optional<BuddyStroke> rimStroke(double alphaFactor, double width) const {
        if (!(c.rim.alpha > 0)) return std::nullopt;
        return BuddyStroke{BuddyPaint::solid(c.rim.opacity(alphaFactor)), width};
    }

    void addBody() {
        // The cape is drawn first so the body covers it. Its sway is 3 per unit of breathe, less a
        // quarter of lean; for example, breathe 1 and lean 2 give 2.5.
        if (style.hasCape) {
            add(BuddyPartID::cape, ChibiRig::cape(3 * p.breathe - 0.25 * p.lean),
                BuddyPaint::linear({c.accent, c.accentDeep}, {100, 160}, {100, 236}), bodyT);
        }
        add(BuddyPartID::body, ChibiRig::body(), BuddyPaint::linear({c.primary, c.primaryDeep}, {100, 150}, {100, 246}),
            bodyT);
        if (style.hasTummyPatch) {
            add(BuddyPartID::tummy, ChibiRig::tummy(), BuddyPaint::radial({c.face, c.faceShade}, {96, 198}, 0, 30),
                bodyT)
                .opacity = 0.95;
        }
    }

    // The hand anchor is already in canvas space, so only the rig-space shoulder goes through
    // bodyT, and both parts use the identity transform. The sleeve gradient runs from shoulder to
    // hand.
    void addArm(BuddyPartID armID, BuddyPartID handID, Point shoulder, Point anchor, double fingers, double spread,
                double curl) {
        const AffineTransform canvas = AffineTransform::identity();
        const Point from = bodyT.apply(shoulder);
        add(armID, BuddyShapes::capsule(from, anchor, ChibiRig::sleeveWidth),
            BuddyPaint::linear({c.primary, c.primaryDeep}, from, anchor), canvas);
        add(handID, ChibiRig::hand(anchor, fingers, spread, curl),
            BuddyPaint::radial({c.face, c.faceShade}, {anchor.x - 3, anchor.y - 3}, 0, 15), canvas);
    }

    void addWaveArm() {
        addArm(BuddyPartID::waveArm, BuddyPartID::waveHand, ChibiRig::rightShoulder, hands.wave, hands.waveFingerAngle,
               1, 0);
    }

    void addGripArm() {
        addArm(BuddyPartID::gripArm, BuddyPartID::gripHand, ChibiRig::leftShoulder, hands.grip, hands.gripFingerAngle,
               0.85, p.gripCurl);
    }

    void addCrown() {
        // The ears tilt in opposite directions by 4 + 18 per unit of droop, so droop 0.5 turns
        // them -13 and +13 degrees. Sway adds 0.4 of itself to both alike.
        if (style.crown == ChibiStyle::Crown::catEars) {
            addEar(BuddyPartID::earLeft, {60, 42}, -1, 0.4 * p.sproutSway - (4 + 18 * p.droop));
            addEar(BuddyPartID::earRight, {140, 42}, +1, 4 + 18 * p.droop + 0.4 * p.sproutSway);
            return;
        }
        // The sprout is rotated about its base first and then headT is applied, so it pivots on
        // the head and follows it. Droop 1 alone bends it 22 degrees.
        const AffineTransform t =
            ChibiRig::rotation(ChibiRig::radians(22 * p.droop + p.sproutSway), ChibiRig::sproutBase).then(headT);
        add(BuddyPartID::sprout, ChibiRig::sprout(),
            BuddyPaint::linear({c.primaryLight, c.primary}, {100, -2}, {100, 30}), t)
            .stroke = rimStroke(0.7, 1.2);
    }

    void addEar(BuddyPartID id, Point pivot, double side, double degrees) {
        const AffineTransform t = ChibiRig::rotation(ChibiRig::radians(degrees), pivot).then(headT);
        add(id, ChibiRig::ear(pivot, side),
            BuddyPaint::radial({c.earInner, c.primary, c.primaryDeep}, {pivot.x, 30}, 0, 28), t)
            .stroke = rimStroke(0.7, 1.2);
    }

    void addHead() {
        add(BuddyPartID::hoodBack, ChibiRig::hood(),
            BuddyPaint::radial({c.primaryLight, c.primary, c.primaryDeep}, {76, 52}, 0, 168), headT)
            .stroke = rimStroke(1, 1.6);
        add(BuddyPartID::hoodGloss, ChibiRig::gloss(),
            BuddyPaint::radial({c.highlight.opacity(0.42), c.highlight.opacity(0)}, {62, 50}, 0, 30), headT);
        add(BuddyPartID::face, ChibiRig::face(), BuddyPaint::radial({c.face, c.face, c.faceShade}, {100, 122}, 0, 72),
            headT);
        addCheek(BuddyPartID::cheekLeft, 58);
        addCheek(BuddyPartID::cheekRight, 142);
        // The mask goes after the face and cheeks and under the eyes. It is shaped by the same
        // gaze shift and brow raise.
        if (style.hasEyeMask) {
            add(BuddyPartID::mask, ChibiRig::eyeMask(turnX, turnY, p.browRaise),
                BuddyPaint::linear({c.mask.opacity(0.92), c.mask}, {100, 92}, {100, 134}), headT);
        }
    }

    void addCheek(BuddyPartID id, double x) {
        // Cheeks follow 0.6 of turnX, which is less than the eyes do. Blush 0 gives 0.25 opacity
        // and blush 1 gives 0.85.
        const Point center{x + 0.6 * turnX, 131};
        add(id, ellipse(center, 11.5, 7.5),
            BuddyPaint::radial({c.cheek.opacity(0.75), c.cheek.opacity(0)}, center, 0, 13), headT)
            .opacity = 0.25 + 0.6 * p.blush;
    }

    // side is -1 for the left eye and +1 for the right. The lids come last so they close over the
    // iris and glints.
    void addEye(double side) {
        const bool left = side < 0;
        const Point e{100 + ChibiRig::eyeSpacing * side + turnX, ChibiRig::eyeY + turnY};
        // The iris moves another 3 per unit of look inside the white, so lookX = 1 puts it 7 to
        // the right while the white moves 4.
        const Point i{e.x + 3 * p.lookX, e.y + 3 * p.lookY};
        const BuddyPath white = ellipse(e, ChibiRig::eyeRX, ChibiRig::eyeRY);
        // Clips are stored in canvas space, so the white is mapped once here and shared by the
        // iris, the reflection and the lids.
        const BuddyPath clip = headT.apply(white);

        add(left ? BuddyPartID::eyeLeft : BuddyPartID::eyeRight, white, BuddyPaint::solid(eyeWhite), headT);
        add(left ? BuddyPartID::irisLeft : BuddyPartID::irisRight, ellipse(i, ChibiRig::irisRX, ChibiRig::irisRY),
            BuddyPaint::linear({c.irisTop, c.irisBottom}, {i.x, i.y - 15.5}, {i.x, i.y + 15.5}), headT)
            .clip = clip;
        add(left ? BuddyPartID::reflectionLeft : BuddyPartID::reflectionRight, ellipse({i.x, i.y + 8.5}, 7.5, 4.5),
            BuddyPaint::radial({c.reflection.opacity(0.7), c.reflection.opacity(0)}, {i.x, i.y + 9}, 0, 9), headT)
            .clip = clip;
        BuddyPath highlight = ellipse({i.x - 4, i.y - 6}, 4.9, 5.3);
        highlight.addPath(BuddyShapes::circle({i.x + 4.6, i.y + 5.2}, 2.1));
        add(left ? BuddyPartID::highlightLeft : BuddyPartID::highlightRight, highlight, BuddyPaint::solid(c.highlight),
            headT);
        addLids(left ? BuddyPartID::lidLeft : BuddyPartID::lidRight, e, clip);
    }

    void addLids(BuddyPartID id, Point e, const BuddyPath& clip) {
        const BuddyPath lids = ChibiRig::lids(e, p.eyeOpen, p.eyeSmile);
        // With a mask, the lids take the mask colour and a face-coloured outline. Without one,
        // they take the face gradient and a brow-coloured outline. The outline is 1.7 wide either
        // way.
        BuddyPart& part = style.hasEyeMask
                              ? add(id, lids, BuddyPaint::solid(c.mask), headT)
                              : add(id, lids,
                                    BuddyPaint::linear({c.face, c.face, c.faceShade}, {e.x, e.y - 18}, {e.x, e.y + 24}),
                                    headT);
        part.clip = clip;
        part.stroke = BuddyStroke{BuddyPaint::solid(style.hasEyeMask ? c.face : c.brow), 1.7};
    }

    void addBrowsAndMouth() {
        // Screen y grows downward, so browRaise lifts the brows by 4 per unit.
        const double baseY = 84 - 4 * p.browRaise + 0.5 * turnY;
        // With browSad 0, bend is 3.2, the outer ends sit 2 below baseY and the inner ends sit at
        // baseY. With browSad 1, bend is 1.2, the outer ends sit 1.2 below and the inner ends 4
        // above.
        const double bend = 3.2 - 2 * p.browSad;
        const double outer = baseY + 2 - 0.8 * p.browSad; // sadness lifts the inner ends
        const double inner = baseY - 4 * p.browSad;
        add(BuddyPartID::browLeft, BuddyShapes::arc({66 + turnX, outer}, {80 + turnX, inner}, bend, 3.6),
            BuddyPaint::solid(c.brow), headT);
        add(BuddyPartID::browRight, BuddyShapes::arc({120 + turnX, inner}, {134 + turnX, outer}, bend, 3.6),
            BuddyPaint::solid(c.brow), headT);
        // The mouth follows the gaze less than the eyes do, at 0.8 of turnX and 0.6 of turnY.
        add(BuddyPartID::mouth,
            ChibiRig::mouth({100 + 0.8 * turnX, 141 + 0.6 * turnY}, p.mouthOpen, p.mouthSmile, p.mouthSkew),
            BuddyPaint::solid(c.mouth), headT);
    }

    void addHoodFront() {
        add(BuddyPartID::hoodRim, ChibiRig::rim(),
            BuddyPaint::linear({c.primaryLight, c.primary}, {100, 48}, {100, 172}), headT);
        if (style.hasDrawstrings) {
            add(BuddyPartID::drawstring, ChibiRig::drawstrings(), BuddyPaint::solid(c.face), headT).stroke =
                BuddyStroke{BuddyPaint::solid(c.faceShade), 0.8};
        }
    }

    void addEffects() {
        // Sparkle 0 gives a size factor of 0.4 at opacity 0. Sparkle 1 gives full size and full
        // opacity, so the largest star grows from 4 to 10.
        const double s = 0.4 + 0.6 * p.sparkle;
        const double turn = 0.3 * p.sparkle;
        BuddyPath sparkles = BuddyShapes::sparkle({22, 48}, 10 * s, turn);
        sparkles.addPath(BuddyShapes::sparkle({180, 36}, 8 * s, turn));
        sparkles.addPath(BuddyShapes::sparkle({190, 102}, 6.5 * s, turn));
        sparkles.addPath(BuddyShapes::sparkle({10, 108}, 5.5 * s, turn));
        // Effects are added even at opacity 0, so the effect parts are present in every frame.
        BuddyPart& sparkle = add(BuddyPartID::sparkles, sparkles, BuddyPaint::solid(c.sparkle), headT);
        sparkle.isEffect = true;
        sparkle.opacity = p.sparkle;

        BuddyPath zees = BuddyShapes::zee({158, 28 - 4 * p.breathe}, 9, 2.6);
        zees.addPath(BuddyShapes::zee({173, 6 - 6 * p.breathe}, 6.5, 2.2));
        BuddyPart& sleepy = add(BuddyPartID::sleepyZ, zees, BuddyPaint::solid(c.sleepy), headT);
        sleepy.isEffect = true;
        sleepy.opacity = p.sleepyZ;
    }

    // The left edge is the right-edge drawing flipped about the canvas's middle.
    void mirror() {
        // The flip maps x to width minus x. It reverses the winding of every subpath alike, so
        // holes such as the hood rim's stay holes.
        const AffineTransform flip = AffineTransform::scale(-1, 1).then(
            AffineTransform::translation(layout.size.width, 0));
        for (BuddyPart& part : parts) {
            part.path = flip.apply(part.path);
            part.paint = ChibiRig::transformed(part.paint, flip);
            if (part.clip) part.clip = flip.apply(*part.clip);
            if (part.stroke) part.stroke->paint = ChibiRig::transformed(part.stroke->paint, flip);
        }
    }

    // This is a clamped copy of the pose. Palette and style are held by reference and must outlive
    // the frame.
    const BuddyPose p;
    const BuddyPalette& c;
    const ChibiStyle& style;
    const ChibiRig::Layout layout;
    const AffineTransform bodyT;
    const AffineTransform headT;
    const ChibiRig::HandAnchors hands;
    const double turnX;
    const double turnY;
    std::vector<BuddyPart> parts;
};

} // namespace

std::vector<BuddyPart> ChibiRig::parts(const BuddyPose& pose, const BuddyStage& stage, const BuddyPalette& palette,
                                       const ChibiStyle& style) {
    return RigFrame(pose, stage, palette, style).build();
}

} // namespace bramlo
