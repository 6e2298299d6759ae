/*
 * Shared helpers for the design-system tests. `AppearanceTest` puts the process-wide `Appearance`
 * into a fixed state (light scheme, reduce motion and reduce transparency off, compositing forced
 * on) before each test and again after it, so changes made by one test never reach the next.
 * `renderWidget` draws a widget into an image over a chosen colour, `paintBackdrop` paints a busy
 * scene for glass to show through, and `showActive` shows a window and waits until it is active.
 */
#include "DesignSystemTestSupport.h"

#include "TestSupport/RenderTestApp.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace bramlo::testing {

void AppearanceTest::SetUp() {
    ensureRenderTestApp();
    Appearance& appearance = Appearance::shared();
    appearance.setColorSchemePreference(ColorScheme::light);
    appearance.setReduceMotion(false);
    appearance.setReduceTransparency(false);
    appearance.setCompositingOverride(true);
}

void AppearanceTest::TearDown() { SetUp(); }

QImage renderWidget(QWidget& widget, double devicePixelRatio, const QColor& backdrop) {
    widget.ensurePolished();
    const QSize size = widget.size();
    // Rounding up keeps fractional densities from cropping: a width of 101 at 1.5 gives 151.5,
    // which becomes 152 pixels.
    QImage image(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                 static_cast<int>(std::ceil(size.height() * devicePixelRatio)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(backdrop);
    // An empty region draws the whole widget, and with only `DrawChildren` the widget's own
    // background is not drawn, so `backdrop` shows wherever nothing paints.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void paintBackdrop(QPainter& painter, const QRectF& rect, ColorScheme scheme) {
    const bool dark = scheme == ColorScheme::dark;
    // The gradient runs diagonally from the rect's top-left to its bottom-right corner.
    QLinearGradient sky(rect.topLeft(), rect.bottomRight());
    sky.setColorAt(0, dark ? QColor(0x1B, 0x2A, 0x49) : QColor(0x9A, 0xD7, 0xF2));
    sky.setColorAt(1, dark ? QColor(0x4A, 0x1E, 0x4F) : QColor(0xF7, 0xC5, 0xA8));
    painter.fillRect(rect, sky);
    painter.setPen(Qt::NoPen);
    // A few bold shapes, so that the glass's translucency shows.
    painter.setBrush(QColor(0xFF, 0xD1, 0x66));
    // Shape centres are fractions of the rect while their sizes are fixed, so the shapes stay in
    // the same places at any rect size.
    painter.drawEllipse(QPointF(rect.left() + rect.width() * 0.22, rect.top() + rect.height() * 0.3), 34, 34);
    painter.setBrush(QColor(0x2E, 0xC4, 0xB6));
    painter.drawRect(QRectF(rect.left() + rect.width() * 0.55, rect.top() + rect.height() * 0.55, 90, 60));
    painter.setBrush(QColor(0xE5, 0x60, 0x4F));
    painter.drawEllipse(QPointF(rect.left() + rect.width() * 0.8, rect.top() + rect.height() * 0.2), 22, 22);
}

bool showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    processEventsUntil([&window] { return window.isActiveWindow(); });
    // The result reports whether activation happened; the callers decide whether that fails the
    // test.
    return window.isActiveWindow();
}

} // namespace bramlo::testing
