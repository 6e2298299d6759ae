/*
 * Builds the fixed poses the render tests draw, and draws them. Each take() starts a fresh
 * BuddyPlayer with a playful personality on the given stage, runs a script of events and 1/60 s
 * steps, then records the player's state and pose. canvasTile draws a pose through BuddyPainter
 * and layerTile through BuddyLayerView. contactSheet lays out either kind of tile in a grid, one
 * row per stage and one column per snapshot.
 */
#include "BuddySnapshots.h"

#include "BuddyCore/BuddyPlayer.h"
#include "BuddyRender/BuddyLayerView.h"
#include "BuddyRender/BuddyPainter.h"
#include "BuddyRender/LayerParts.h"

#include <QPainter>

#include <cmath>

namespace bramlo::testing {
namespace {

using Script = std::function<void(BuddyPlayer& player)>;

void play(BuddyPlayer& player, double seconds) {
    // Whole frames only: 0.45 s gives lround(27) = 27 steps, and 0.05 s gives 3.
    const int frames = int(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) player.advance(1.0 / 60);
}

Snapshot take(const SharedBuddyCharacter& character, const BuddyStage& stage, std::string name, bool lateNight,
              const Script& script) {
    // A new player per snapshot, so no snapshot depends on another; lateNight is the only
    // difference between "sleepy" and the rest.
    BuddyPlayer player(character, PoseContext{Personality::playful, stage, false, 1}, lateNight);
    script(player);
    return {std::move(name), player.state(), player.pose()};
}

// Sends an event once the buddy has settled in after peeking in, then plays on.
Script after(BuddyEvent event, double seconds) {
    // The 1.6 s after show comes before the event, so the event reaches a buddy that has finished
    // peeking in.
    return [event, seconds](BuddyPlayer& player) {
        player.send(BuddyEvent::show);
        play(player, 1.6);
        player.send(event);
        play(player, seconds);
    };
}

Script shownFor(double seconds) {
    return [seconds](BuddyPlayer& player) {
        player.send(BuddyEvent::show);
        play(player, seconds);
    };
}

} // namespace

std::vector<Snapshot> snapshots(const SharedBuddyCharacter& character, const BuddyStage& stage) {
    // Eight columns, one per named state, in this order; only "sleepy" is taken late at night.
    return {
        take(character, stage, "peekIn", false, shownFor(0.45)),
        take(character, stage, "idle", false, shownFor(2.0)),
        take(character, stage, "lookAround", false, after(BuddyEvent::lookAround, 0.5)),
        take(character, stage, "wave", false, after(BuddyEvent::greet, 0.45)),
        take(character, stage, "happy", false, after(BuddyEvent::done, 0.3)),
        take(character, stage, "sad", false, after(BuddyEvent::snooze, 0.5)),
        take(character, stage, "sleepy", true, shownFor(2.0)),
        take(character, stage, "peekOut", false, after(BuddyEvent::dismiss, 0.1)),
    };
}

std::vector<Snapshot> moments(const SharedBuddyCharacter& character, const BuddyStage& stage) {
    // Sixteen snapshots, two per state; the names repeat, and only the play time tells each pair
    // apart.
    return {
        take(character, stage, "peekIn", false, shownFor(0.4)),
        take(character, stage, "peekIn", false, shownFor(0.7)),
        take(character, stage, "idle", false, shownFor(2.0)),
        take(character, stage, "idle", false, shownFor(3.4)),
        take(character, stage, "lookAround", false, after(BuddyEvent::lookAround, 0.3)),
        take(character, stage, "lookAround", false, after(BuddyEvent::lookAround, 0.9)),
        take(character, stage, "wave", false, after(BuddyEvent::greet, 0.25)),
        take(character, stage, "wave", false, after(BuddyEvent::greet, 0.55)),
        take(character, stage, "happy", false, after(BuddyEvent::done, 0.1)),
        take(character, stage, "happy", false, after(BuddyEvent::done, 0.7)),
        take(character, stage, "sad", false, after(BuddyEvent::snooze, 0.3)),
        take(character, stage, "sad", false, after(BuddyEvent::snooze, 0.7)),
        take(character, stage, "sleepy", true, shownFor(2.0)),
        take(character, stage, "sleepy", true, shownFor(3.1)),
        take(character, stage, "peekOut", false, after(BuddyEvent::dismiss, 0.05)),
        take(character, stage, "peekOut", false, after(BuddyEvent::dismiss, 0.25)),
    };
}

QImage canvasTile(const SharedBuddyCharacter& character, const BuddyPose& pose, const BuddyStage& stage,
                  ColorScheme scheme, QSize pixels, double ratio) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const Size size = character->canvasSize(stage);
    // The area is the stage's whole canvas, and the view size is pixels / ratio in points. For
    // example, 440 x 544 pixels at ratio 2 gives a 220 x 272 view drawn at full device resolution.
    // The pose is clamped first.
    BuddyPainter::draw(character->parts(pose.clamped(), stage, character->palette(scheme)), painter,
                       {0, 0, size.width, size.height}, QSizeF(pixels) / ratio, true);
    return image;
}

QImage layerTile(const SharedBuddyCharacter& character, const BuddyPose& pose, const BuddyStage& stage,
                 ColorScheme scheme, QSize pixels, double ratio) {
    BuddyLayerView view;
    // The view is sized in points, the same view size canvasTile gives BuddyPainter.
    view.resize((QSizeF(pixels) / ratio).toSize());
    // On screen the view's window has the density it is drawn at; a view
    // without a window rasterises its offscreen layers at twice the points.
    if (ratio == 1) view.show();
    const Size size = character->canvasSize(stage);
    // Passing true to layerParts matches canvasTile's showsEffects, so both renderers draw the
    // same set of parts.
    view.update(layerParts(*character, pose, stage, character->palette(scheme), true), {0, 0, size.width, size.height});
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage contactSheet(const SharedBuddyCharacter& character, ColorScheme scheme, const QColor& background, QSize cell,
                    const TileRenderer& renderer, SnapshotList list, const std::vector<BuddyStage>& stages) {
    // The column count comes from the first stage's list, so stages must not be empty; every tile
    // is drawn at ratio 1 into a cell of `cell` pixels.
    const int columns = int(list(character, stages[0]).size());
    QImage sheet(cell.width() * columns, cell.height() * int(stages.size()), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(background);
    QPainter painter(&sheet);
    for (std::size_t row = 0; row < stages.size(); ++row) {
        const std::vector<Snapshot> shots = list(character, stages[row]);
        for (std::size_t column = 0; column < shots.size(); ++column) {
            // Each tile is transparent around the buddy, so the sheet's background shows through
            // where nothing is drawn.
            const QImage tile = renderer(character, shots[column].pose, stages[row], scheme, cell, 1);
            painter.drawImage(QPoint(int(column) * cell.width(), int(row) * cell.height()), tile);
        }
    }
    return sheet;
}

} // namespace bramlo::testing
