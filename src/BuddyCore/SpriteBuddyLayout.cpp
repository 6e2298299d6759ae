// Where a sprite buddy's artwork and face lie on a stage's canvas.

#include "BuddyCore/SpriteBuddy.h"

#include <algorithm>

namespace bramlo {
namespace {

// The unsquashed artwork on a stage: its size, top-left corner, and how far
// the slide channel pushes it out of sight.
struct StageFrame {
    double width;
    double height;
    double left;
    double top;
    double dx;
    double dy;
};

StageFrame stageFrame(const BuddyStage& stage, double aspect, double slide) {
    const double s = 1 - slide;
    if (stage.isPortrait()) {
        // Centred, bottom-aligned and as large as fits 220 x 272.
        const double h = std::min(220 / aspect, 272.0);
        const double w = aspect * h;
        return {w, h, (220 - w) / 2, 272 - h, 0, 0};
    }
    if (stage.edge() == PeekEdge::bottom) {
        // Centred; the lower part of the body hangs below the 200-high canvas.
        const double h = 250;
        const double w = aspect * h;
        return {w, h, (260 - w) / 2, 16, 0, 1.6 * 210 * s};
    }
    // At a side 32 % of the artwork lies beyond the edge it peeks from.
    const double h = 275.4;
    const double w = aspect * h;
    if (stage.edge() == PeekEdge::left) return {w, h, 0.68 * w - w, 16.2, -1.15 * 196 * s, 0};
    return {w, h, 220 - 0.68 * w, 16.2, 1.15 * 196 * s, 0};
}

} // namespace

Rect SpriteBuddy::artBox(const BuddyPose& pose, const BuddyStage& stage) const {
    const StageFrame frame = stageFrame(stage, aspect_, pose.slide);
    // Squashing keeps the volume and the feet: narrower as it grows taller,
    // bottom edge fixed, centred on the unsquashed box.
    const double w = frame.width / pose.squish;
    const double h = frame.height * pose.squish * (1 + 0.015 * pose.breathe);
    const double x = frame.left + (frame.width - w) / 2;
    const double y = frame.top + frame.height - h + pose.headY / 2;
    return Rect{x + frame.dx, y + frame.dy, w, h};
}

Rect SpriteBuddy::faceRect(const Rect& box, bool mirrored) const {
    Rect face{box.minX() + faceBox_.minX() * box.width, box.minY() + faceBox_.minY() * box.height,
              faceBox_.width * box.width, faceBox_.height * box.height};
    if (mirrored) face.x = box.maxX() - (face.x + face.width - box.minX());
    return face;
}

} // namespace bramlo
