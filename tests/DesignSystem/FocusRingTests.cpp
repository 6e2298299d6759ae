// The keyboard's ring on the design system's controls, measured from rendered
// pixels on the real glass, light and dark, over whatever shows through it.
#include "DesignSystem/BramloCheckbox.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/GlassSurface.h"

#include "DesignSystemTestSupport.h"
#include "FocusRingScene.h"
#include "TestSupport/FocusRingMeasure.h"

#include <QCoreApplication>

#include <cmath>
#include <numbers>

namespace bramlo {
namespace {

using testing::AppearanceTest;
using testing::Backdrop;
using testing::GlassRow;

// The control's own edge, as long as a ring all the way round it must at least be.
double edgeLength(QWidget* control) {
    // For a pill, the ring must cover the capsule inside its shadow margins. Its perimeter is two
    // straight sides of width minus height, plus two half-circle ends that make one circle of
    // diameter height. A 100×30 capsule gives 2·70 + π·30 ≈ 234.2. Any other control is taken as a
    // circle as wide as the control, so a 20-wide box needs π·20 ≈ 62.8.
    if (auto* pill = qobject_cast<BramloPillButton*>(control)) {
        const QRect capsule = pill->rect().marginsRemoved(BramloPillButton::shadowMargins());
        return 2.0 * (capsule.width() - capsule.height()) + std::numbers::pi * capsule.height();
    }
    return std::numbers::pi * control->width();
}

// The area is in the parent's coordinates. For a pill the shadow margins are taken off, so the
// ring is looked for round the visible capsule and not round its shadow padding.
QRect ringArea(QWidget* control) {
    if (auto* pill = qobject_cast<BramloPillButton*>(control))
        return pill->geometry().marginsRemoved(BramloPillButton::shadowMargins());
    return control->geometry();
}

class FocusRing : public AppearanceTest {};

// For each variant the row is rendered once with no control focused, then once per control with
// that control focused. Each focused image is compared with the unfocused one inside the control's
// area.
TEST_F(FocusRing, ReachesThreeToOneAgainstTheGlassAllRoundEveryControl) {
    struct Variant {
        const char* name;
        ColorScheme scheme;
        Backdrop backdrop;
        bool compositing;
    };
    const Variant variants[] = {
        {"light glass over a colourful desktop", ColorScheme::light, Backdrop::colourful, true},
        {"light glass over black", ColorScheme::light, Backdrop::black, true},
        {"light glass over white", ColorScheme::light, Backdrop::white, true},
        {"light, no compositor", ColorScheme::light, Backdrop::colourful, false},
        {"dark glass over a colourful desktop", ColorScheme::dark, Backdrop::colourful, true},
        {"dark glass over black", ColorScheme::dark, Backdrop::black, true},
        {"dark glass over white", ColorScheme::dark, Backdrop::white, true},
        {"dark, no compositor", ColorScheme::dark, Backdrop::colourful, false},
    };
    GlassRow row;
    ASSERT_TRUE(row.isActive());
    // These labels are indexed in step with row.controls(), so they must match its order and
    // count.
    const char* const names[] = {"done-box", "ticked done-box", "pill", "prominent pill"};
    for (const Variant& variant : variants) {
        setScheme(variant.scheme);
        Appearance::shared().setCompositingOverride(variant.compositing);
        // Passing nullptr focuses nothing, so this image is the ring-free baseline shared by every
        // control in this variant.
        const QImage without = row.render(variant.backdrop, variant.scheme, nullptr);
        const auto controls = row.controls();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            SCOPED_TRACE(std::string(variant.name) + ", " + names[i]);
            const QImage with = row.render(variant.backdrop, variant.scheme, controls[i]);
            const auto measure = testing::measureRing(with, without, ringArea(controls[i]));
            EXPECT_TRUE(measure.onEverySide) << testing::describe(measure).toStdString();
            // The ring's length must reach at least the control's own perimeter, so it must go all
            // the way round.
            EXPECT_GE(measure.reaching, edgeLength(controls[i])) << testing::describe(measure).toStdString();
        }
    }
}

TEST_F(FocusRing, AroundADoneBoxFlushWithTheEdgeOfItsContainerIsWhole) {
    // The ring reaches past the container; the glass it sits on draws it.
    QWidget window;
    window.resize(120, 120);
    GlassSurface glass(BramloTheme::Radius::bubble, std::nullopt, &window);
    glass.setGeometry(0, 0, 100, 80);
    QWidget container(&glass);
    // The container is exactly the box's size, so any ring drawn round the box lies outside the
    // container.
    container.setGeometry(40, 30, BramloCheckbox::side, BramloCheckbox::side);
    BramloCheckbox box(true, QStringLiteral("Start Bramlo when I log in"), {}, &container);
    box.settleAnimation();
    // This focusable widget sits below the glass, which is 80 high, so the baseline can be
    // rendered with the keyboard somewhere the glass never draws.
    QWidget elsewhere(&window);
    elsewhere.setGeometry(0, 100, 20, 20);
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    ASSERT_TRUE(testing::showActive(window));
    // Events are processed after the focus change so the ring's repaint state is current. Only the
    // glass and its children are rendered, at the glass's own size onto white, so the window
    // around the glass never shows.
    auto render = [&](QWidget* focused) {
        focused->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QImage image(glass.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        glass.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage without = render(&elsewhere);
    const QImage with = render(&box);
    // The glass is rendered at its own origin, so the container's geometry, which is in glass
    // coordinates, addresses the image directly.
    const auto measure = testing::measureRing(with, without, container.geometry());
    EXPECT_TRUE(measure.onEverySide) << testing::describe(measure).toStdString();

    // It follows the box when the container moves.
    container.move(30, 40);
    const QImage moved = render(&box);
    const auto after = testing::measureRing(moved, without, container.geometry());
    EXPECT_TRUE(after.onEverySide) << testing::describe(after).toStdString();
}

} // namespace
} // namespace bramlo
