/*
 * Builds a window whose glass surface holds an empty checkbox, a ticked one, a plain pill and a
 * prominent pill in a horizontal row, plus a focusable widget outside the glass that takes the
 * keyboard when no control should have it. The constructor lays everything out, shows and
 * activates the window, and settles the ticked box. `render` then moves focus, processes events
 * and draws only the glass over a chosen backdrop with a margin around it.
 */
#include "FocusRingScene.h"

#include "DesignSystem/BramloCheckbox.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/GlassSurface.h"
#include "DesignSystemTestSupport.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>

namespace bramlo::testing {

// `window_` is declared before `glass_` and `elsewhere_`, so it already exists when both are given
// it as their parent.
GlassRow::GlassRow() : glass_(new GlassSurface(BramloTheme::Radius::panel, std::nullopt, &window_)), elsewhere_(&window_) {
    window_.resize(340, 120);
    glass_->setGeometry(0, 0, 320, 90);
    auto* layout = new QHBoxLayout(glass_);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(18);
    // The controls are created without a parent; adding them to the glass's layout below puts them
    // inside the glass.
    boxOff_ = new BramloCheckbox(false, QStringLiteral("Buy milk"), {});
    boxOn_ = new BramloCheckbox(true, QStringLiteral("Water the plants"), {});
    plain_ = new BramloPillButton(QStringLiteral("Cancel"), false);
    prominent_ = new BramloPillButton(QStringLiteral("Save"), true);
    for (QWidget* control : controls()) layout->addWidget(control, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    // At y 100 it sits below the 90-high glass, so it never appears in a render.
    elsewhere_.setGeometry(0, 100, 20, 20);
    elsewhere_.setFocusPolicy(Qt::StrongFocus);
    showActive(window_);
    // Settled so the ticked box is drawn with its tick complete.
    boxOn_->settleAnimation();
}

std::vector<QWidget*> GlassRow::controls() const { return {boxOff_, boxOn_, plain_, prominent_}; }

QImage GlassRow::render(Backdrop backdrop, ColorScheme scheme, QWidget* focused, int margin, int density) {
    (focused ? focused : &elsewhere_)->setFocus(Qt::TabFocusReason);
    // Lets the focus change take effect before the glass is drawn.
    QCoreApplication::processEvents();
    // With margin 20 and density 2, the 320 × 90 glass gives 360 × 130 points, which is 720 × 260
    // pixels.
    const QSize size = glass_->size() + QSize(2 * margin, 2 * margin);
    QImage image(size * density, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(density);
    QPainter painter(&image);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    switch (backdrop) {
    case Backdrop::colourful: paintBackdrop(painter, area, scheme); break;
    case Backdrop::black: painter.fillRect(area, Qt::black); break;
    case Backdrop::white: painter.fillRect(area, Qt::white); break;
    }
    glass_->render(&painter, QPoint(margin, margin), QRegion(), QWidget::DrawChildren);
    painter.end();
    return image;
}

} // namespace bramlo::testing
