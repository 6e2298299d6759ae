#pragma once

// A still drawing of one character in one pose: the view that shows a buddy
// outside the peek panel (panel header, settings, the demo sizes window). It
// fits the canvas of the stage (or a viewport of it) into its own size,
// centred, and draws with the palette of its appearance: the dark palette
// when the widget's palette is dark.

#include "BuddyCore/BuddyCharacter.h"
#include "BuddyRender/RenderMode.h"
#include "BuddyRender/ScaledArtworkCache.h"

#include <QImage>
#include <QTransform>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace bramlo {

class BuddyCanvas : public QWidget {
public:
    using RenderMode = bramlo::RenderMode;

    // The drawing path of every buddy view, read whenever one draws or builds
    // its content; `layers` unless set (the program sets it once at launch).
    // Main thread only.
    static RenderMode renderMode();
    static void setRenderMode(RenderMode mode);

    // A null character draws nothing.
    BuddyCanvas(SharedBuddyCharacter character, const BuddyPose& pose, const BuddyStage& stage, bool showsEffects,
                std::optional<Rect> viewport = std::nullopt, QWidget* parent = nullptr);

    const SharedBuddyCharacter& character() const { return character_; }
    const BuddyPose& pose() const { return pose_; }
    const BuddyStage& stage() const { return stage_; }
    bool showsEffects() const { return showsEffects_; }
    const std::optional<Rect>& viewport() const { return viewport_; }

    void setCharacter(SharedBuddyCharacter character);
    void setPose(const BuddyPose& pose);
    void setStage(const BuddyStage& stage);
    void setShowsEffects(bool showsEffects);
    void setViewport(std::optional<Rect> viewport);

    // True while the asynchronous mode is still painting the current drawing.
    bool isRenderingAsync() const { return asyncPending_.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Drawing; // what one paint needs, copied for the worker thread
    class AsyncJob; // one asynchronous drawing on a pool thread

    void invalidate();
    const std::vector<BuddyPart>& currentParts();
    Rect area() const;
    Drawing drawing();
    void paintAsync(QPainter& painter);
    void requestAsyncImage();
    void receiveAsyncImage(std::uint64_t generation, QImage image);

    SharedBuddyCharacter character_;
    BuddyPose pose_;
    BuddyStage stage_;
    bool showsEffects_;
    std::optional<Rect> viewport_;

    // Built once per change of inputs or appearance, not once per paint.
    std::optional<std::vector<BuddyPart>> parts_;
    std::uint64_t generation_ = 0; // counts every change of what is drawn
    QImage asyncImage_;            // the newest finished asynchronous drawing
    std::uint64_t asyncGeneration_ = 0;
    std::optional<std::uint64_t> asyncPending_;
    QImage groupBuffer_; // reused by the flattened mode
    // The artwork at the sizes this view shows it; the asynchronous mode,
    // drawing on another thread, scales afresh instead.
    ScaledArtworkCache artwork_;
    // What the drawing on screen covers, when only a pose changed since a whole repaint.
    std::optional<QRect> drawnBounds_;
    // The painter's transform when the drawing on screen was made, which
    // decides the whole pixels its artwork landed on.
    std::optional<QTransform> paintedDevice_;
};

} // namespace bramlo
