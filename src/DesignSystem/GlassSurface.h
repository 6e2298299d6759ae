#pragma once

// The glass that bubbles and the menu panel sit on: a translucent fill with a
// faint grain and a light rim, shaped as a continuous-corner rounded rectangle.
//
// It becomes an opaque window-coloured fill (no grain, rim kept) under Reduce
// Transparency, and an opaque version of its own fill when no compositing
// manager runs, since translucent pixels would show black there. Where the
// window manager blurs what lies behind a window on request (KWin), the glass
// asks for it.

#include "DesignSystem/AppearanceColor.h"

#include <QPainter>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace bramlo {

enum class GlassFill { translucent, opaqueWithoutCompositor, reducedTransparency };

namespace GlassPainter {

// The rim's line width, stroked inside the shape.
inline constexpr double rimWidth = 0.75;
// A tint colours the glass at this opacity.
inline constexpr double tintOpacity = 0.12;

// Which fill the glass takes now, from Appearance::shared().
GlassFill currentFill();

// The fill of `fill` in the current colour scheme.
QColor fillColor(GlassFill fill);

// The glass's own colour with nothing showing through: what a small part on
// the glass lays under its text so that it reads the same over any desktop.
QColor solidFill();

// Background: the fill, the tint and the grain, clipped to the shape.
void paintBackground(QPainter& painter, const QRectF& rect, double radius, const std::optional<AppearanceColor>& tint,
                     GlassFill fill);
// Overlay: the rim, a top-to-bottom white gradient stroked inside the border.
void paintRim(QPainter& painter, const QRectF& rect, double radius);

} // namespace GlassPainter

// A widget whose background is the glass; its children sit on the glass and
// the rim is drawn over them. Repaints when the appearance changes.
class GlassSurface : public QWidget {
public:
    explicit GlassSurface(double cornerRadius, std::optional<AppearanceColor> tint = std::nullopt,
                          QWidget* parent = nullptr);

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    const std::optional<AppearanceColor>& tint() const { return tint_; }
    void setTint(std::optional<AppearanceColor> tint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void requestBlurBehind();

    double cornerRadius_;
    std::optional<AppearanceColor> tint_;
    QWidget* rim_ = nullptr;
};

} // namespace bramlo
