#pragma once

// The moments of a buddy that the render tests draw: one of every visible
// state, played by the engine's own player (choreography, springs, breathing,
// blinks) from a fixed seed in steps of a sixtieth of a second, so the poses
// are real mid-motion poses and the same on every run.

#include "BuddyCore/BuddyCharacter.h"

#include <QColor>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace bramlo::testing {

struct Snapshot {
    std::string name; // the state shown, e.g. "wave"
    BuddyState state; // where the player was when the pose was taken
    BuddyPose pose;
};

std::vector<Snapshot> snapshots(const SharedBuddyCharacter& character, const BuddyStage& stage);
// Two moments of every visible state, earlier and later: the buddy on its way
// in and out, both sides of a look-around, the wave's swing, the happy squash
// and its settling, a sad blink, the sleepy sway.
std::vector<Snapshot> moments(const SharedBuddyCharacter& character, const BuddyStage& stage);

// Draws one pose into a transparent image of `pixels` (the canvas of the stage
// fitted in and centred) at the given pixel density.
using TileRenderer = std::function<QImage(const SharedBuddyCharacter& character, const BuddyPose& pose,
                                          const BuddyStage& stage, ColorScheme scheme, QSize pixels, double ratio)>;

// Through BuddyPainter, the canvas renderer.
QImage canvasTile(const SharedBuddyCharacter& character, const BuddyPose& pose, const BuddyStage& stage,
                  ColorScheme scheme, QSize pixels, double ratio);
// Through BuddyLayerView, the layer renderer.
QImage layerTile(const SharedBuddyCharacter& character, const BuddyPose& pose, const BuddyStage& stage,
                 ColorScheme scheme, QSize pixels, double ratio);

using SnapshotList = std::vector<Snapshot> (*)(const SharedBuddyCharacter&, const BuddyStage&);

// Snapshots on stages: a row per stage (by default right, left, bottom,
// portrait), a column per snapshot, each cell `cell` pixels over `background`.
QImage contactSheet(const SharedBuddyCharacter& character, ColorScheme scheme, const QColor& background, QSize cell,
                    const TileRenderer& renderer, SnapshotList list = snapshots,
                    const std::vector<BuddyStage>& stages = {allCases<BuddyStage>.begin(), allCases<BuddyStage>.end()});

} // namespace bramlo::testing
