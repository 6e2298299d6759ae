#pragma once

#include "BuddyCore/BuddyGeometry.h"
#include "BuddyCore/BuddyTypes.h"

#include <optional>
#include <vector>

namespace bramlo {

class BuddyCharacter;

// The panel's inside for one edge, in logical pixels with the origin at the
// panel's top left: the buddy's stage below a band, the bubble's column beside
// it, reaching over the buddy's empty margin up to a small gap from its body.
struct PeekLayout {
    static constexpr double sideStageWidth = 200;
    static constexpr double bottomStageWidth = 240;
    static constexpr double bubbleColumn = 290;
    static constexpr double band = 24;   // above the buddy, room for the bubble's top
    static constexpr double bodyGap = 6; // between the bubble's area and the buddy's body
    static constexpr double hitSlop = 4; // the clickable areas reach this far past their shapes

    PeekEdge edge = PeekEdge::right;
    double scale = 1;      // stage points per canvas point
    Size stage;            // W x H
    Size panel;            // W + 290 x H + 24
    Rect characterFrame;   // the buddy's view within the panel
    Rect bubbleFrame;      // the bubble's area within the panel
    Rect stageHitRect;     // the buddy's body in the buddy view
    Rect characterHitRect; // the same within the panel
    Rect faceRect;         // the face in canvas points
    double faceY = 0;      // where the bubble's middle wants to sit, in the bubble's area

    // From the still idle buddy at time 0 of the character.
    static PeekLayout make(const BuddyCharacter& character, PeekEdge edge, Personality personality);
};

namespace PeekGeometry {

// The top of a bubble of `bubbleHeight` in an area of `areaHeight`: level with
// the face on the sides, 12 above the bottom on the bottom edge; never closer
// than 8 to the top, and 8 from the bottom while it fits.
double bubbleTop(PeekEdge edge, double areaHeight, double bubbleHeight, double faceY);

// The panel's clickable rectangles in panel coordinates: the bubble's frames
// (reported in the bubble area's coordinates), then the buddy's body, each
// grown by the slop.
std::vector<Rect> clickableRects(const std::vector<Rect>& bubbleRegions, const PeekLayout& layout);

// The rectangle contains the point on its minimum edges and not on its maximum ones.
bool containsHalfOpen(const Rect& rect, Point point);

// The screens as Qt sees them: top-left origin, y growing down.
struct ScreenSnapshot {
    std::vector<Rect> frames;
    std::vector<Rect> availableFrames; // the same order, without panels and docks
    std::optional<Point> pointer;
    std::optional<int> primary; // the index of the primary screen
};

// The panel's frame on the screen under the pointer (else the first, else the
// primary, else a 1440 x 900 screen at the origin), in Qt coordinates.
Rect panelFrame(PeekEdge edge, const ScreenSnapshot& screens, const Size& panelSize);

// The one bridge between Qt's screen coordinates and the placement's, whose
// origin is at the bottom left with y growing up: a reflection about the
// bottom of the whole desktop. It is its own inverse.
Rect flipVertically(const Rect& rect, double desktopBottom);

} // namespace PeekGeometry
} // namespace bramlo
