#include "BuddyRender/BuddyLayerView.h"

#include "BuddyRender/LayerRenderer.h"
#include "BuddyRender/QtConversions.h"

#include <QPainter>
#include <QWindow>

#include <algorithm>

namespace bramlo {
namespace {

template <typename T>
void place(T& layer, const QRectF& area) {
    layer.setFrame(area);
    layer.setBounds(area);
}

} // namespace

// Six layers made together and never replaced: the container carries the
// part's opacity, visibility and clip; inside it lie the solid fill, the
// gradient fill (cut to the part's outline by its mask) and the stroke.
struct BuddyLayerView::Slot {
    std::shared_ptr<Layer> container = std::make_shared<Layer>();
    std::shared_ptr<ShapeLayer> clipMask = std::make_shared<ShapeLayer>();
    std::shared_ptr<ShapeLayer> fillShape = std::make_shared<ShapeLayer>();
    std::shared_ptr<GradientLayer> gradient = std::make_shared<GradientLayer>();
    std::shared_ptr<ShapeLayer> gradientMask = std::make_shared<ShapeLayer>();
    std::shared_ptr<ShapeLayer> stroke = std::make_shared<ShapeLayer>();

    std::array<Layer*, 6> all() const {
        return {container.get(), clipMask.get(), fillShape.get(), gradient.get(), gradientMask.get(), stroke.get()};
    }
};

BuddyLayerView::BuddyLayerView(QWidget* parent) : QWidget(parent), root_(std::make_shared<Layer>()) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
}

BuddyLayerView::~BuddyLayerView() = default;

QColor BuddyLayerView::color(const RGBA& rgba) { return toQColor(rgba); }

double BuddyLayerView::backingScale() const {
    const QWindow* window = this->window()->windowHandle();
    return window ? window->devicePixelRatio() : 2;
}

BuddyLayerView::Slot BuddyLayerView::makeSlot() {
    Slot slot;
    slot.container->addSublayer(slot.fillShape);
    slot.container->addSublayer(slot.gradient);
    slot.container->addSublayer(slot.stroke);
    slot.gradient->setMask(slot.gradientMask);
    slot.stroke->setFillColor(std::nullopt);
    slot.stroke->setLineCap(Qt::RoundCap);
    slot.stroke->setLineJoin(Qt::RoundJoin);
    for (Layer* layer : slot.all()) layer->setContentsScale(2);
    root_->addSublayer(slot.container);
    return slot;
}

void BuddyLayerView::update(const std::vector<BuddyPart>& parts, const Rect& canvasArea) {
    const QRectF area = toQRectF(canvasArea);
    const QRectF viewBounds = rect();
    const double s = std::min(viewBounds.width() / std::max(area.width(), 1.0),
                              viewBounds.height() / std::max(area.height(), 1.0));
    root_->setFrame(viewBounds);
    root_->setBounds(viewBounds);
    root_->setSublayerTransform(QTransform::fromTranslate(-area.x(), -area.y()) * QTransform::fromScale(s, s) *
                                QTransform::fromTranslate((viewBounds.width() - s * area.width()) / 2,
                                                          (viewBounds.height() - s * area.height()) / 2));
    while (slots_.size() < parts.size()) slots_.push_back(makeSlot());

    const double contentsScale = s * backingScale();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (i < parts.size()) {
            updateSlot(slots_[i], parts[i], area, contentsScale);
        } else {
            slots_[i].container->setHidden(true);
        }
    }
    // The whole update shows at the next paint, all of it at once. Only what
    // the last drawing and this one cover changes, so translucent neighbours
    // over the rest of the view (the peek's bubble) are left alone.
    const QRect now = root_->paintedBounds().toAlignedRect().adjusted(-2, -2, 2, 2);
    if (drawnBounds_ && drawnIn_ == size()) QWidget::update(*drawnBounds_ | now);
    else QWidget::update();
    drawnBounds_ = now;
    drawnIn_ = size();
}

void BuddyLayerView::updateSlot(Slot& slot, const BuddyPart& part, const QRectF& area, double contentsScale) {
    Layer& container = *slot.container;
    container.setHidden(!(part.opacity > 0.001)); // the slot stays, so later parts keep their slots
    container.setOpacity(float(part.opacity));
    place(container, area);
    for (Layer* layer : slot.all()) layer->setContentsScale(contentsScale);

    if (part.clip) {
        slot.clipMask->setPath(toQPainterPath(*part.clip));
        place(*slot.clipMask, area);
        container.setMask(slot.clipMask);
    } else {
        container.setMask(nullptr);
    }
    updateFill(slot, part, area);
    updateStroke(slot, part, area);
}

void BuddyLayerView::updateFill(Slot& slot, const BuddyPart& part, const QRectF& area) {
    // Points of canvas space in the unit space of the gradient layer, whose
    // frame is the area; a sliver of an area divides by 1, never by less.
    const auto unit = [&area](Point p) {
        return QPointF((p.x - area.x()) / std::max(area.width(), 1.0), (p.y - area.y()) / std::max(area.height(), 1.0));
    };
    if (const auto* solid = part.paint.as<BuddyPaint::Solid>()) {
        slot.gradient->setHidden(true);
        slot.fillShape->setHidden(false);
        place(*slot.fillShape, area);
        slot.fillShape->setPath(toQPainterPath(part.path));
        slot.fillShape->setFillColor(color(solid->color));
    } else if (const auto* linear = part.paint.as<BuddyPaint::Linear>()) {
        slot.fillShape->setHidden(true);
        configureGradient(slot, part, linear->colors, area);
        slot.gradient->setType(GradientLayer::Type::axial);
        slot.gradient->setStartPoint(unit(linear->from));
        slot.gradient->setEndPoint(unit(linear->to));
    } else if (const auto* radial = part.paint.as<BuddyPaint::Radial>()) {
        // The ellipse reaches endRadius both ways; this renderer starts every
        // radial gradient at the centre, whatever its start radius.
        slot.fillShape->setHidden(true);
        configureGradient(slot, part, radial->colors, area);
        slot.gradient->setType(GradientLayer::Type::radial);
        slot.gradient->setStartPoint(unit(radial->center));
        slot.gradient->setEndPoint(unit({radial->center.x + radial->endRadius, radial->center.y + radial->endRadius}));
    } else {
        slot.fillShape->setHidden(true);
        slot.gradient->setHidden(true);
    }
}

void BuddyLayerView::configureGradient(Slot& slot, const BuddyPart& part, const std::vector<RGBA>& colors,
                                       const QRectF& area) {
    slot.gradient->setHidden(false);
    place(*slot.gradient, area);
    std::vector<QColor> qtColors;
    qtColors.reserve(colors.size());
    for (const RGBA& c : colors) qtColors.push_back(color(c));
    slot.gradient->setColors(std::move(qtColors));
    place(*slot.gradientMask, area);
    slot.gradientMask->setPath(toQPainterPath(part.path));
}

void BuddyLayerView::updateStroke(Slot& slot, const BuddyPart& part, const QRectF& area) {
    const BuddyPaint::Solid* solid = part.stroke ? part.stroke->paint.as<BuddyPaint::Solid>() : nullptr;
    if (!solid) {
        slot.stroke->setHidden(true);
        return;
    }
    slot.stroke->setHidden(false);
    place(*slot.stroke, area);
    slot.stroke->setPath(toQPainterPath(part.path));
    slot.stroke->setStrokeColor(color(solid->color));
    slot.stroke->setLineWidth(part.stroke->width);
}

void BuddyLayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    LayerRenderer::render(*root_, painter);
}

} // namespace bramlo
