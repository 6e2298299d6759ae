#include "BuddyRender/BuddyCanvas.h"

#include "BuddyRender/BuddyPainter.h"
#include "BuddyRender/QtConversions.h"
#include "BuddyRender/ThreadHandoff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>

#include <utility>

namespace bramlo {
namespace {

RenderMode processRenderMode = RenderMode::layers;

} // namespace

struct BuddyCanvas::Drawing {
    std::vector<BuddyPart> parts;
    Rect area;
    QSizeF size;
    double devicePixelRatio = 1;
    bool showsEffects = true;

    // A transparent image of the view at its pixel density, holding the drawing.
    QImage render(QImage reuse = {}, ScaledArtworkCache* artwork = nullptr) const {
        const QSize pixels = (size * devicePixelRatio).toSize();
        QImage image = reuse.size() == pixels ? std::move(reuse) : QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        BuddyPainter::draw(parts, painter, area, size, showsEffects, artwork);
        return image;
    }
};

RenderMode BuddyCanvas::renderMode() { return processRenderMode; }

void BuddyCanvas::setRenderMode(RenderMode mode) { processRenderMode = mode; }

BuddyCanvas::BuddyCanvas(SharedBuddyCharacter character, const BuddyPose& pose, const BuddyStage& stage,
                         bool showsEffects, std::optional<Rect> viewport, QWidget* parent)
    : QWidget(parent), character_(std::move(character)), pose_(pose), stage_(stage), showsEffects_(showsEffects),
      viewport_(viewport) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
}

void BuddyCanvas::setCharacter(SharedBuddyCharacter character) {
    // Live views hand over their animator's character with every frame.
    if (character == character_) return;
    character_ = std::move(character);
    invalidate();
}

void BuddyCanvas::setPose(const BuddyPose& pose) {
    pose_ = pose;
    if (renderMode() == RenderMode::async || renderMode() == RenderMode::group) return invalidate();
    std::optional<std::vector<BuddyPart>> before = std::move(parts_);
    parts_.reset();
    ++generation_;
    // A resting buddy breathes by fractions of a pixel: most of its frames
    // would put back the very pixels already on screen.
    if (before && drawnBounds_ && paintedDevice_ &&
        BuddyPainter::drawsAlike(*before, currentParts(), area(), QSizeF(size()), showsEffects_, *paintedDevice_)) {
        return;
    }
    // Drawn in place: only what the last drawing and the new one cover
    // changes, so translucent neighbours overlapping the rest of the view
    // (the peek's bubble) are not repainted with every frame.
    const QRect now =
        BuddyPainter::paintedBounds(currentParts(), area(), QSizeF(size()), showsEffects_).toAlignedRect();
    if (drawnBounds_) update(*drawnBounds_ | now);
    else update();
    drawnBounds_ = now;
}

void BuddyCanvas::setStage(const BuddyStage& stage) {
    stage_ = stage;
    invalidate();
}

void BuddyCanvas::setShowsEffects(bool showsEffects) {
    showsEffects_ = showsEffects;
    invalidate();
}

void BuddyCanvas::setViewport(std::optional<Rect> viewport) {
    viewport_ = viewport;
    invalidate();
}

void BuddyCanvas::invalidate() {
    drawnBounds_.reset();
    parts_.reset();
    ++generation_;
    update();
}

void BuddyCanvas::changeEvent(QEvent* event) {
    // A new palette may be the other appearance: draw with the other colours.
    if (event->type() == QEvent::PaletteChange) invalidate();
    QWidget::changeEvent(event);
}

void BuddyCanvas::resizeEvent(QResizeEvent* event) {
    ++generation_; // the parts stay; only the fit changes
    drawnBounds_.reset();
    QWidget::resizeEvent(event);
}

const std::vector<BuddyPart>& BuddyCanvas::currentParts() {
    if (!parts_) {
        // Characters only ever see a clamped pose.
        parts_ = character_ ? character_->parts(pose_.clamped(), stage_, character_->palette(colorScheme(*this)))
                            : std::vector<BuddyPart>{};
    }
    return *parts_;
}

Rect BuddyCanvas::area() const {
    if (viewport_) return *viewport_;
    const Size size = character_ ? character_->canvasSize(stage_) : Size{};
    return {0, 0, size.width, size.height};
}

BuddyCanvas::Drawing BuddyCanvas::drawing() {
    return {currentParts(), area(), QSizeF(size()), devicePixelRatioF(), showsEffects_};
}

void BuddyCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    switch (renderMode()) {
    case RenderMode::async: paintAsync(painter); return;
    case RenderMode::group:
        // Flattened: the whole drawing is composed offscreen, then shown as one image.
        groupBuffer_ = drawing().render(std::move(groupBuffer_), &artwork_);
        painter.drawImage(QPointF(0, 0), groupBuffer_);
        return;
    case RenderMode::standard:
    case RenderMode::layers: break;
    }
    paintedDevice_ = painter.deviceTransform();
    BuddyPainter::draw(currentParts(), painter, area(), QSizeF(size()), showsEffects_, &artwork_);
}

void BuddyCanvas::hideEvent(QHideEvent* event) {
    // The copies are worth keeping only while the buddy is on screen.
    artwork_.clear();
    QWidget::hideEvent(event);
}

void BuddyCanvas::paintAsync(QPainter& painter) {
    // Until the current drawing is ready the newest finished one stays on screen.
    if (!asyncImage_.isNull()) painter.drawImage(QPointF(0, 0), asyncImage_);
    if (asyncGeneration_ != generation_ || asyncImage_.isNull()) requestAsyncImage();
}

// The worker's job: a copy of everything one drawing needs, and a guarded
// pointer back to the canvas, dereferenced only on the main thread (a canvas
// destroyed in the meantime simply never hears of its image).
class BuddyCanvas::AsyncJob : public QRunnable {
public:
    AsyncJob(Drawing drawing, QPointer<BuddyCanvas> canvas, std::uint64_t generation)
        : drawing_(std::move(drawing)), canvas_(std::move(canvas)), generation_(generation) {}

    void run() override {
        ThreadHandoff::received(this);
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  Delivery(std::move(canvas_), generation_, drawing_.render()), Qt::QueuedConnection);
    }

private:
    // Carries the finished image back through the main thread's event queue.
    // Qt moves it into the queued call before posting; the last move is the
    // object the main thread calls, so each move marks its new address as
    // handed over.
    class Delivery {
    public:
        Delivery(QPointer<BuddyCanvas> canvas, std::uint64_t generation, QImage image)
            : canvas_(std::move(canvas)), generation_(generation), image_(std::move(image)) {}
        Delivery(Delivery&& other) noexcept
            : canvas_(std::move(other.canvas_)), generation_(other.generation_), image_(std::move(other.image_)) {
            ThreadHandoff::sent(this);
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        Delivery& operator=(Delivery&&) = delete;
        ~Delivery() { ThreadHandoff::received(this); }

        void operator()() {
            ThreadHandoff::received(this);
            if (canvas_) canvas_->receiveAsyncImage(generation_, std::move(image_));
        }

    private:
        QPointer<BuddyCanvas> canvas_;
        std::uint64_t generation_;
        QImage image_;
    };

    Drawing drawing_;
    QPointer<BuddyCanvas> canvas_;
    std::uint64_t generation_;
};

void BuddyCanvas::requestAsyncImage() {
    // One drawing in flight at a time: when it lands the view repaints and asks
    // for the newest inputs, so a pose changing faster than the worker paints
    // never queues up stale work.
    if (asyncPending_) return;
    asyncPending_ = generation_;
    auto* job = new AsyncJob(drawing(), QPointer<BuddyCanvas>(this), generation_);
    ThreadHandoff::sent(job);
    QThreadPool::globalInstance()->start(job); // the pool deletes the job when it has run
}

void BuddyCanvas::receiveAsyncImage(std::uint64_t generation, QImage image) {
    asyncPending_.reset();
    asyncImage_ = std::move(image);
    asyncGeneration_ = generation;
    update();
}

} // namespace bramlo
