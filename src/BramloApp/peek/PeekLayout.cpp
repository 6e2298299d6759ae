/*
 * Derives the panel's inside for one edge from the character's idle pose at time 0. The canvas is
 * scaled to a fixed stage width. The face is taken from the pose, and the body is the union of the
 * parts that are not effects. The bubble's area then reaches over the stage's empty margin. The
 * PeekGeometry helpers use the result to set the bubble's height and to list the grown clickable
 * rectangles. They also place the panel on a screen by flipping into the placement's bottom-up
 * coordinates and back.
 */
#include "BramloApp/peek/PeekLayout.h"

#include "BuddyCore/BuddyCharacter.h"
#include "BuddyCore/PeekPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bramlo {
namespace {

// The union of two rectangles; an empty `a` (the start of a fold) gives `b`.
Rect unite(const std::optional<Rect>& a, const Rect& b) {
    // With no rectangle yet, the fold starts from `b`.
    if (!a) return b;
    const double x0 = std::min(a->minX(), b.minX());
    const double y0 = std::min(a->minY(), b.minY());
    const double x1 = std::max(a->maxX(), b.maxX());
    const double y1 = std::max(a->maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersect(const Rect& a, const Rect& b) {
    const double x0 = std::max(a.minX(), b.minX());
    const double y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX());
    const double y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that do not overlap give a default rectangle. Ones that only touch give a
    // zero-size one.
    if (x1 < x0 || y1 < y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Growing by 4 turns (10, 10, 20 x 20) into (6, 6, 28 x 28).
Rect grown(const Rect& r, double by) {
    return {r.minX() - by, r.minY() - by, r.maxX() - r.minX() + 2 * by, r.maxY() - r.minY() + 2 * by};
}

} // namespace

PeekLayout PeekLayout::make(const BuddyCharacter& character, PeekEdge edge, Personality personality) {
    PeekLayout layout;
    layout.edge = edge;
    const BuddyStage stage = BuddyStage::peek(edge);
    const double width = edge == PeekEdge::bottom ? bottomStageWidth : sideStageWidth;
    const Size canvas = character.canvasSize(stage);
    // A canvas 400 wide on a side edge gives a scale of 0.5. A canvas 480 high then gives a stage
    // of 200 x 240 and a panel of 490 x 264.
    layout.scale = width / canvas.width;
    layout.stage = {width, std::round(canvas.height * layout.scale)};
    layout.panel = {width + bubbleColumn, layout.stage.height + band};

    const PoseContext context{personality, stage, false, 1};
    const BuddyPose pose = character.targetPose(BuddyState::idle, 0, context);
    const std::vector<BuddyPart> parts = character.parts(pose, stage, character.palette(ColorScheme::light));

    // Used when no part is the face: a 1 x 1 square at the canvas's left edge, halfway down.
    layout.faceRect = {0, canvas.height / 2, 1, 1};
    for (const BuddyPart& part : parts) {
        if (part.id == BuddyPartID::face) {
            layout.faceRect = part.path.boundingRect();
            break;
        }
    }
    std::optional<Rect> body;
    for (const BuddyPart& part : parts)
        if (!part.isEffect) body = unite(body, part.path.boundingRect());
    // Clipped to the canvas, so parts drawn past it do not widen the hit area.
    const Rect canvasBody = intersect(body.value_or(Rect{}), Rect{0, 0, canvas.width, canvas.height});
    layout.stageHitRect = {canvasBody.x * layout.scale, canvasBody.y * layout.scale, canvasBody.width * layout.scale,
                           canvasBody.height * layout.scale};

    // On the left edge the buddy sits at 0 with the bubble to its right. Otherwise the bubble
    // comes first and the buddy starts at 290.
    const double characterX = edge == PeekEdge::left ? 0 : bubbleColumn;
    layout.characterFrame = {characterX, band, layout.stage.width, layout.stage.height};

    // Left edge: a body ending at x 170 gives a gap of 200 - 170 - 6 = 24, so the bubble's area
    // starts at 176 and is 314 wide. Other edges: a body starting at 40 gives 34, so the area
    // spans 0 to 324, which is 6 short of the body at 290 + 40.
    double gap = edge == PeekEdge::left ? sideStageWidth - layout.stageHitRect.maxX() - bodyGap
                                        : layout.stageHitRect.minX() - bodyGap;
    // A body within 6 of the stage's edge gives no overlap rather than a negative one.
    gap = std::max(gap, 0.0);
    // A face centred at canvas y 200 at scale 0.5 gives 24 + 100 = 124. The bubble's area starts
    // at panel y 0, so this holds in both frames.
    layout.faceY = band + layout.faceRect.midY() * layout.scale;
    layout.bubbleFrame = {edge == PeekEdge::left ? width - gap : 0, 0, bubbleColumn + gap, layout.panel.height};
    layout.characterHitRect = {layout.stageHitRect.x + characterX, layout.stageHitRect.y + band,
                               layout.stageHitRect.width, layout.stageHitRect.height};
    return layout;
}

namespace PeekGeometry {

double bubbleTop(PeekEdge edge, double areaHeight, double bubbleHeight, double faceY) {
    // A side-edge area 264 high, a bubble 80 high and faceY 124 give wanted 84 and lowest 176, so
    // the top is 84. A bubble taller than the area less 16 gets lowest 8 and sits at 8.
    const double wanted = edge == PeekEdge::bottom ? areaHeight - 12 - bubbleHeight : faceY - bubbleHeight / 2;
    const double lowest = std::max(areaHeight - bubbleHeight - 8, 8.0);
    return std::min(std::max(wanted, 8.0), lowest);
}

std::vector<Rect> clickableRects(const std::vector<Rect>& bubbleRegions, const PeekLayout& layout) {
    std::vector<Rect> rects;
    rects.reserve(bubbleRegions.size() + 1);
    for (const Rect& region : bubbleRegions) {
        const Rect inPanel{region.x + layout.bubbleFrame.x, region.y + layout.bubbleFrame.y, region.width,
                           region.height};
        // Bubble frames arrive in the bubble area's coordinates and are shifted into the panel's.
        rects.push_back(grown(inPanel, PeekLayout::hitSlop));
    }
    rects.push_back(grown(layout.characterHitRect, PeekLayout::hitSlop));
    return rects;
}

bool containsHalfOpen(const Rect& rect, Point point) {
    // Rectangles that share an edge never both contain a point on it.
    return rect.minX() <= point.x && point.x < rect.maxX() && rect.minY() <= point.y && point.y < rect.maxY();
}

Rect flipVertically(const Rect& rect, double desktopBottom) {
    return {rect.x, desktopBottom - rect.maxY(), rect.width, rect.height};
}

Rect panelFrame(PeekEdge edge, const ScreenSnapshot& screens, const Size& panelSize) {
    // The fallback screen ends at y 900, as the desktop bottom does, so flipping maps it onto
    // itself.
    Rect visible{0, 0, 1440, 900};
    double desktopBottom = 900;
    if (!screens.frames.empty()) {
        desktopBottom = -std::numeric_limits<double>::infinity();
        // The lowest edge of any screen, so every screen flips into non-negative bottom-up
        // coordinates.
        for (const Rect& frame : screens.frames) desktopBottom = std::max(desktopBottom, frame.maxY());
        std::vector<Rect> upFrames;
        for (const Rect& frame : screens.frames) upFrames.push_back(flipVertically(frame, desktopBottom));
        int index = 0;
        if (screens.pointer) {
            // A zero-size rectangle flips to y = desktopBottom - pointer y.
            const Rect point = flipVertically({screens.pointer->x, screens.pointer->y, 0, 0}, desktopBottom);
            index = PeekPlacement::screenIndex({point.x, point.y}, upFrames);
        } else if (screens.primary) {
            index = *screens.primary;
        }
        // An index outside availableFrames falls back to the primary screen, else 0. The check
        // below repeats the test because that fallback may also lie outside, which keeps the
        // default screen.
        if (index < 0 || index >= static_cast<int>(screens.availableFrames.size())) index = screens.primary.value_or(0);
        if (index >= 0 && index < static_cast<int>(screens.availableFrames.size()))
            visible = screens.availableFrames[static_cast<std::size_t>(index)];
    }
    const Rect upVisible = flipVertically(visible, desktopBottom);
    // The placement works bottom-up, so the visible frame is flipped in and the result flipped
    // back.
    const Rect upFrame = PeekPlacement::panelFrame(edge, upVisible, panelSize);
    return flipVertically(upFrame, desktopBottom);
}

} // namespace PeekGeometry
} // namespace bramlo
