#include "BuddyRender/BuddyCanvas.h"

#include "BuddyRender/BuddyPainter.h"
#include "BuddyRender/QtConversions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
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
    QImage render(QImage reuse = {}) const {
        const QSize pixels = (size * devicePixelRatio).toSize();
        QImage image = reuse.size() == pixels ? std::move(reuse) : QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        BuddyPainter::draw(parts, painter, area, size, showsEffects);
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
    character_ = std::move(character);
    invalidate();
}

void BuddyCanvas::setPose(const BuddyPose& pose) {
    pose_ = pose;
    invalidate();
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
    case RenderMode::async:
        paintAsync(painter);
        return;
    case RenderMode::group:
        // Flattened: the whole drawing is composed offscreen, then shown as one image.
        groupBuffer_ = drawing().render(std::move(groupBuffer_));
        painter.drawImage(QPointF(0, 0), groupBuffer_);
        return;
    case RenderMode::standard:
    case RenderMode::layers:
        break;
    }
    BuddyPainter::draw(currentParts(), painter, area(), QSizeF(size()), showsEffects_);
}

void BuddyCanvas::paintAsync(QPainter& painter) {
    // Until the current drawing is ready the newest finished one stays on screen.
    if (!asyncImage_.isNull()) painter.drawImage(QPointF(0, 0), asyncImage_);
    if (asyncGeneration_ != generation_ || asyncImage_.isNull()) requestAsyncImage();
}

void BuddyCanvas::requestAsyncImage() {
    // One drawing in flight at a time: when it lands the view repaints and asks
    // for the newest inputs, so a pose changing faster than the worker paints
    // never queues up stale work.
    if (asyncPending_) return;
    asyncPending_ = generation_;
    // The worker gets copies of everything and reports back through a guarded
    // pointer, dereferenced only on the main thread: a canvas destroyed in the
    // meantime simply never hears of its image.
    QThreadPool::globalInstance()->start(
        [drawing = drawing(), self = QPointer<BuddyCanvas>(this), generation = generation_] {
            QImage image = drawing.render();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, generation, image = std::move(image)]() mutable {
                    if (self) self->receiveAsyncImage(generation, std::move(image));
                },
                Qt::QueuedConnection);
        });
}

void BuddyCanvas::receiveAsyncImage(std::uint64_t generation, QImage image) {
    asyncPending_.reset();
    asyncImage_ = std::move(image);
    asyncGeneration_ = generation;
    update();
}

} // namespace bramlo
