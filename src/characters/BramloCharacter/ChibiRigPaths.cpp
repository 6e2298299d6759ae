// The rig's fixed outlines. Each is built once, on first use (function-local
// statics are initialised thread-safely), and only transformed afterwards.

#include "characters/BramloCharacter/BuddyShapes.h"
#include "characters/BramloCharacter/ChibiRig.h"
#include "characters/BramloCharacter/StrokeOutline.h"

namespace bramlo {
namespace {

BuddyPath makeRim() {
    // The outer squircle and an inner ellipse wound the other way: under the
    // non-zero rule the inside is a hole, leaving a ring around the face.
    BuddyPath path = BuddyShapes::superellipse({100, 110}, 69, 61, 2.15, 0, 64);
    path.addPath(BuddyShapes::ellipse({100, 110}, 59.5, 51.5, false));
    return path;
}

BuddyPath makeGloss() {
    const Point center{62, 50};
    return AffineTransform::rotation(-0.5, center).apply(BuddyShapes::ellipse(center, 26, 11, true));
}

BuddyPath makeBody() {
    // Rectangle and feet are wound alike, so filling them together gives their union.
    BuddyPath path = BuddyShapes::roundedRect({56, 146, 88, 96}, 40);
    path.addPath(BuddyShapes::ellipse({80, 239}, 16, 7.5, true));
    path.addPath(BuddyShapes::ellipse({120, 239}, 16, 7.5, true));
    return path;
}

BuddyPath makeDrawstrings() {
    BuddyPath path = StrokeOutline::line({86, 160}, {83, 184}, 3.2);
    path.addPath(StrokeOutline::line({114, 160}, {117, 184}, 3.2));
    path.addPath(BuddyShapes::circle({83, 186}, 3.6));
    path.addPath(BuddyShapes::circle({117, 186}, 3.6));
    return path;
}

BuddyPath makeSprout() {
    BuddyPath path;
    path.moveTo({89, 40});
    path.cubicTo({88, 12}, {98, -1}, {112, -2});
    path.cubicTo({124, -3}, {127, 7}, {120, 12});
    path.cubicTo({117, 15}, {112, 13}, {110, 9});
    path.cubicTo({103, 12}, {107, 24}, {112, 40});
    path.closeSubpath();
    return path;
}

} // namespace

const BuddyPath& ChibiRig::hood() {
    static const BuddyPath path = BuddyShapes::superellipse(hoodCenter, 84, 78, 2.35, 0.04, 72);
    return path;
}

const BuddyPath& ChibiRig::face() {
    static const BuddyPath path = BuddyShapes::superellipse(faceCenter, 62, 54, 2.15, 0, 64);
    return path;
}

const BuddyPath& ChibiRig::rim() {
    static const BuddyPath path = makeRim();
    return path;
}

const BuddyPath& ChibiRig::gloss() {
    static const BuddyPath path = makeGloss();
    return path;
}

const BuddyPath& ChibiRig::body() {
    static const BuddyPath path = makeBody();
    return path;
}

const BuddyPath& ChibiRig::tummy() {
    static const BuddyPath path = BuddyShapes::ellipse({100, 205}, 25, 21, true);
    return path;
}

const BuddyPath& ChibiRig::drawstrings() {
    static const BuddyPath path = makeDrawstrings();
    return path;
}

const BuddyPath& ChibiRig::sprout() {
    static const BuddyPath path = makeSprout();
    return path;
}

} // namespace bramlo
