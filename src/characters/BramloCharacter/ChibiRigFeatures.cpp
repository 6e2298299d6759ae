// The rig's part makers: hands, ears, eye mask, lids, mouth and cape.

#include "characters/BramloCharacter/BuddyShapes.h"
#include "characters/BramloCharacter/ChibiRig.h"

#include <algorithm>
#include <cmath>

namespace bramlo {

BuddyPath ChibiRig::hand(Point at, double fingers, double spread, double curl) {
    BuddyPath path = BuddyShapes::circle(at, handRadius);
    // The fingers reach 0.95 of the hand radius when curl is 0 and 0.6 when curl is 1, along the
    // fingers angle.
    const double reach = (0.95 - 0.35 * curl) * handRadius;
    const Point base{at.x + std::cos(fingers) * reach, at.y + std::sin(fingers) * reach};
    // Three finger circles of radius 4.7 sit across the finger direction, 7 times spread apart.
    // They are clockwise like the palm circle, so all of them merge under non-zero fill.
    for (double k : {-7.0, 0.0, 7.0}) {
        path.addPath(
            BuddyShapes::circle({base.x - std::sin(fingers) * spread * k, base.y + std::cos(fingers) * spread * k},
                                4.7));
    }
    return path;
}

BuddyPath ChibiRig::ear(Point p, double s) {
    // s mirrors every x offset, so one outline serves both ears, with the tip 7 outward and 32
    // above the pivot. Mirroring also reverses the winding, so the two ears wind opposite ways.
    const Point tip{p.x + 7 * s, p.y - 32};
    BuddyPath path;
    path.moveTo({p.x - 18 * s, p.y + 16});
    path.cubicTo({p.x - 19 * s, p.y - 8}, {tip.x - 9 * s, tip.y + 3}, tip);
    path.quadTo({tip.x + 4 * s, tip.y - 3}, {tip.x + 6 * s, tip.y + 3});
    path.cubicTo({tip.x + 13 * s, tip.y + 14}, {p.x + 21 * s, p.y + 4}, {p.x + 20 * s, p.y + 20});
    path.closeSubpath();
    return path;
}

BuddyPath ChibiRig::eyeMask(double turnX, double turnY, double raise) {
    // turnX and turnY move the whole mask. raise lifts only the top edge, by 2 per unit.
    const double cx = 100 + turnX;
    const double y0 = 112 + turnY;
    const double top = y0 - 23 - 2 * raise;
    const double bottom = y0 + 20;
    BuddyPath path;
    path.moveTo({cx - 58, y0 - 6});
    // From the left tip along the top edge, which dips 7 at the centre, to the right tip. The path
    // then runs back along the bottom edge, which rises to y0 + 10 at the centre.
    path.cubicTo({cx - 52, y0 - 16}, {cx - 46, top}, {cx - 34, top});
    path.quadTo({cx - 14, top}, {cx, top + 7});
    path.quadTo({cx + 14, top}, {cx + 34, top});
    path.cubicTo({cx + 46, top}, {cx + 52, y0 - 16}, {cx + 58, y0 - 6});
    path.cubicTo({cx + 54, y0 + 8}, {cx + 44, bottom}, {cx + 30, bottom});
    path.quadTo({cx + 12, bottom}, {cx, y0 + 10});
    path.quadTo({cx - 12, bottom}, {cx - 30, bottom});
    path.cubicTo({cx - 44, bottom}, {cx - 54, y0 + 8}, {cx - 58, y0 - 6});
    path.closeSubpath();
    return path;
}

BuddyPath ChibiRig::lids(Point c, double open, double smile) {
    BuddyPath path;
    // Upper lid: a band from above the eye down to a curved lower edge.
    const double lower = c.y - 22.5 + (1 - open) * 40.5;
    path.moveTo({c.x - 22, c.y - 26});
    path.lineTo({c.x + 22, c.y - 26});
    path.lineTo({c.x + 22, lower - 1});
    path.quadTo({c.x, lower + 9}, {c.x - 22, lower - 1});
    path.closeSubpath();
    // Lower lid, from below the eye up to a curved upper edge. It is wound
    // clockwise like the upper lid: a lid wound the other way would cancel the
    // upper one where they overlap and open a hole in a closed, smiling eye.
    const double upper = c.y + 21 - 25.32 * smile;
    path.moveTo({c.x + 22, c.y + 28});
    path.lineTo({c.x - 22, c.y + 28});
    path.lineTo({c.x - 22, upper + 2});
    path.quadTo({c.x, upper - 16 * smile}, {c.x + 22, upper + 2});
    path.closeSubpath();
    return path;
}

BuddyPath ChibiRig::mouth(Point c, double open, double smile, double skew) {
    // Only a positive smile widens and deepens the mouth; a negative smile acts through upperLift
    // and lowerDrop.
    const double sp = std::max(smile, 0.0);
    // The half-width is 7 at rest, 10 at smile 1, and 1.5 less when the mouth is fully open.
    const double w = 3 * sp + 7 - 1.5 * open;
    // skew moves the two corners 2 per unit in opposite directions, and a smile raises both by 2.4
    // per unit.
    const Point left{c.x - w, c.y - 2.4 * smile - 2 * skew};
    const Point right{c.x + w, c.y - 2.4 * smile + 2 * skew};
    const double depth = 8.5 * open + 1.2 + 5.5 * sp;
    // For smile -1 with open 0: depth is 1.2, upperLift is 2.5, which moves the top control point
    // down, and lowerDrop is 0.42 + 2 = 2.42.
    const double upperLift = smile < 0 ? -2.5 * smile : 0;
    const double lowerDrop = smile < 0 ? 0.35 * depth - 2 * smile : depth;
    BuddyPath path;
    // The top edge runs from the left corner to the right one, and the lower edge curves back to
    // the start.
    path.moveTo(left);
    path.quadTo({c.x, c.y - 0.96 * smile - 1.2 * open + upperLift}, right);
    path.quadTo({c.x, c.y + lowerDrop}, left);
    path.closeSubpath();
    return path;
}

BuddyPath ChibiRig::cape(double f) {
    // f pushes both lower corners outward by f and drops the two hem dips by f, while the hem's
    // centre rises by f/2. With f = 0 the cape is symmetric about x = 100, hanging from 70 to 130
    // at y 166.
    BuddyPath path;
    path.moveTo({70, 166});
    path.lineTo({130, 166});
    path.cubicTo({150, 176}, {160 + f, 205}, {158 + f, 230});
    path.quadTo({130, 240 + f}, {100, 232 - 0.5 * f});
    path.quadTo({70, 240 + f}, {42 - f, 230});
    path.cubicTo({40 - f, 205}, {50, 176}, {70, 166});
    path.closeSubpath();
    return path;
}

} // namespace bramlo
