/*
 * Paints the glass as two layers and keeps the window asking for blur behind the glass's shape.
 * The GlassPainter functions choose a fill from the shared Appearance, paint fill, tint and masked
 * grain as the background, and stroke the gradient rim. GlassSurface paints the background itself
 * and gives the rim to a GlassRim child that it keeps raised above every later child, so the rim
 * lands over the content. Appearance changes, radius changes, resizes and shows each send the blur
 * region again: the surface's rounded shape in window coordinates, or an empty region when the
 * fill is not translucent.
 */
#include "DesignSystem/GlassSurface.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/BlurBehind.h"
#include "DesignSystem/ContinuousCornerMask.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/GrainTexture.h"
#include "DesignSystem/PaintDensity.h"
#include "DesignSystem/SystemColors.h"

#include <QChildEvent>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPointer>

#include <cmath>
#include <map>
#include <tuple>

namespace bramlo {
namespace GlassPainter {
namespace {

// Opaque enough that text on it reads at 4.5:1 whatever desktop shows through:
// light glass over black and dark glass over white are the hardest cases.
QColor translucentFill(bool dark) {
    return dark ? QColor::fromRgbF(0.16f, 0.16f, 0.16f, 0.90f) : QColor::fromRgbF(1, 1, 1, 0.86f);
}

// Composites `top` onto `bottom` as if `bottom` were opaque, channel by channel as t·a + b·(1−a),
// and returns an opaque colour. For example, white at 0.86 over a channel of 0.9 gives 0.86 +
// 0.9·0.14 ≈ 0.986.
QColor over(const QColor& top, const QColor& bottom) {
    const double a = top.alphaF();
    auto mix = [a](double t, double b) { return static_cast<float>(t * a + b * (1 - a)); };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                            mix(top.blueF(), bottom.blueF()));
}

// The grain tiled over the surface's size and cut to its shape with the
// corner mask, so the edges stay smooth where a path clip would be jagged.
// Kept for the last few sizes: surfaces resize rarely and repaint often.
const QImage& maskedGrain(const QSizeF& size, double radius, double devicePixelRatio) {
    using Key = std::tuple<double, double, double, double>;
    // One cache is shared by every surface. When a new key arrives while 16 images are held, all
    // of them are dropped, not just the oldest. A reference returned earlier is therefore only
    // good until a later call misses, so callers use it at once.
    static std::map<Key, QImage> cache;
    const Key key{size.width(), size.height(), radius, devicePixelRatio};
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    if (cache.size() >= 16) cache.clear();

    // The image is sized in device pixels and rounded up: 100.5 × 40 logical at ratio 2 gives 201
    // × 80. Setting the ratio lets the grain and the mask be drawn in logical units.
    QImage layer(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                 static_cast<int>(std::ceil(size.height() * devicePixelRatio)), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatio);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    GrainTexture::drawTiles(painter, QRectF(QPointF(0, 0), size));
    // DestinationIn keeps the grain only where the mask covers and scales it by the mask's
    // coverage, which gives the antialiased edge.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    ContinuousCornerMask::draw(painter, QRectF(QPointF(0, 0), size), radius);
    painter.end();
    return cache.emplace(key, std::move(layer)).first->second;
}

} // namespace

// Reduce Transparency is checked before the compositor. Both lead to opaque fills, but only
// reducedTransparency also drops the tint and the grain in paintBackground.
GlassFill currentFill() {
    const Appearance& appearance = Appearance::shared();
    if (appearance.reduceTransparency()) return GlassFill::reducedTransparency;
    if (!appearance.compositingActive()) return GlassFill::opaqueWithoutCompositor;
    return GlassFill::translucent;
}

QColor fillColor(GlassFill fill) {
    const bool dark = Appearance::shared().isDark();
    switch (fill) {
    case GlassFill::reducedTransparency: return SystemColors::windowBackground();
    // Blends the translucent colour over the window background with over(), so the opaque fill
    // matches how the translucent glass would look over an empty window.
    case GlassFill::opaqueWithoutCompositor:
        // What the translucent glass would show over an empty window.
        return over(translucentFill(dark), SystemColors::windowBackground());
    case GlassFill::translucent: break;
    }
    return translucentFill(dark);
}

// Same RGB as translucentFill, only at full alpha. Unlike opaqueWithoutCompositor, it is not
// blended with the window background.
QColor solidFill() {
    QColor fill = translucentFill(Appearance::shared().isDark());
    fill.setAlphaF(1);
    return fill;
}

void paintBackground(QPainter& painter, const QRectF& rect, double radius, const std::optional<AppearanceColor>& tint,
                     GlassFill fill) {
    const QPainterPath shape = continuousRoundedRect(rect, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, fillColor(fill));
    // Under reduced transparency only the plain fill is drawn.
    if (fill != GlassFill::reducedTransparency) {
        if (tint) painter.fillPath(shape, tint->resolved(tintOpacity));
        // The composition mode and opacity set here apply only to the grain and are undone by
        // restore().
        painter.setCompositionMode(QPainter::CompositionMode_Overlay);
        painter.setOpacity(BramloTheme::grainOpacity);
        // paintDensity sizes the grain for the device actually painted on. Because it is part of
        // the cache key, a widget rendered into an image gets its own layer.
        painter.drawImage(rect.topLeft(), maskedGrain(rect.size(), radius, paintDensity(painter)));
    }
    painter.restore();
}

void paintRim(QPainter& painter, const QRectF& rect, double radius) {
    const bool dark = Appearance::shared().isDark();
    // The gradient runs over the rect's height: strongest at the top edge and faint at the bottom,
    // with higher alphas in light mode.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, dark ? 0.22f : 0.55f));
    gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, dark ? 0.05f : 0.12f));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(gradient), rimWidth));
    painter.drawPath(continuousRoundedBorder(rect, radius, rimWidth));
    painter.restore();
}

} // namespace GlassPainter

namespace {

// Draws the rim over the glass's children; takes no mouse hits and is not
// seen by assistive technology.
class GlassRim final : public QWidget {
public:
    // The rim is a child of the surface, so the surface_ pointer cannot outlive the surface.
    explicit GlassRim(GlassSurface* surface) : QWidget(surface), surface_(surface) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        GlassPainter::paintRim(painter, QRectF(rect()), surface_->cornerRadius());
    }

private:
    GlassSurface* surface_;
};

} // namespace

GlassSurface::GlassSurface(double cornerRadius, std::optional<AppearanceColor> tint, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius), tint_(std::move(tint)) {
    setAttribute(Qt::WA_NoSystemBackground);
    rim_ = new GlassRim(this);
    connect(&Appearance::shared(), &Appearance::changed, this, [this] {
        update();
        rim_->update();
        requestBlurBehind();
    });
}

void GlassSurface::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    update();
    rim_->update();
    requestBlurBehind();
}

void GlassSurface::setTint(std::optional<AppearanceColor> tint) {
    tint_ = std::move(tint);
    update();
}

void GlassSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    GlassPainter::paintBackground(painter, QRectF(rect()), cornerRadius_, tint_, GlassPainter::currentFill());
}

void GlassSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The rim always covers the whole surface and is raised again so it stays over the content.
    rim_->setGeometry(rect());
    rim_->raise();
    requestBlurBehind();
}

void GlassSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    rim_->raise();
    requestBlurBehind();
}

void GlassSurface::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // Keep the rim above content added after it.
    if (event->added() && rim_ && event->child() != rim_) rim_->raise();
}

void GlassSurface::requestBlurBehind() {
    QWidget* top = window();
    // Nothing is sent until the window is translucent and has a native handle. A surface shown
    // before that sends its region on a later show, resize or appearance change.
    if (!top || !top->testAttribute(Qt::WA_TranslucentBackground) || !top->windowHandle()) return;
    // An opaque fill sends an empty region for this surface.
    const bool wanted = GlassPainter::currentFill() == GlassFill::translucent;
    const QRect inWindow(mapTo(top, QPoint(0, 0)), size());
    setBlurBehindRegion(top->windowHandle(), this,
                        wanted ? continuousRoundedRegion(inWindow, cornerRadius_) : QRegion());
}

} // namespace bramlo
