/*
 * Renders glass cards and bare glass fills offscreen and checks them against stored reference
 * images or against pixels read back. glassCard builds a card with two labels over the shared test
 * backdrop, for a given scheme and device pixel ratio. glassOver paints only the background fill
 * over a flat colour, so two backdrops show whether the fill lets anything through. The tests
 * switch the shared Appearance's compositing and reduce-transparency settings to choose among the
 * three GlassFill kinds, and check how currentFill picks among them.
 */
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/GlassSurface.h"
#include "DesignSystem/SystemColors.h"

#include "DesignSystemTestSupport.h"
#include "TestSupport/ImageComparison.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace bramlo {
namespace {

using testing::AppearanceTest;

class GlassRender : public AppearanceTest {};

// A bubble-sized glass card with a line of text, drawn over the backdrop.
QImage glassCard(ColorScheme scheme, double dpr, std::optional<AppearanceColor> tint = std::nullopt) {
    // The scheme must be set before the palettes below are built, because each palette keeps the
    // colour that was resolved at that moment.
    Appearance::shared().setColorSchemePreference(scheme);
    const QSize canvas(360, 150);
    QWidget backdrop;
    backdrop.resize(canvas);
    GlassSurface card(BramloTheme::Radius::bubble, std::move(tint), &backdrop);
    card.setGeometry(30, 25, 300, 100);
    // Each label is parented to the card, so it is destroyed with the card when this function
    // returns.
    auto* label = new QLabel(QStringLiteral("Stretch your legs 🌿"), &card);
    label->setFont(bramloFont(15, QFont::DemiBold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, SystemColors::primary().resolved());
    label->setPalette(palette);
    label->setGeometry(20, 20, 260, 24);
    auto* detail = new QLabel(QStringLiteral("In 5 minutes"), &card);
    detail->setFont(bramloFont(12));
    palette.setColor(QPalette::WindowText, SystemColors::secondary().resolved());
    detail->setPalette(palette);
    detail->setGeometry(20, 48, 260, 18);

    // The image is sized in device pixels, for example 720×300 at 2x. The pixel ratio is set on it
    // so all painting below uses logical coordinates.
    QImage image(canvas * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    QPainter painter(&image);
    testing::paintBackdrop(painter, QRectF(QPointF(), canvas), scheme);
    // The card is rendered at its own position, (30, 25), so it sits over the backdrop where it
    // would sit inside the widget.
    card.render(&painter, card.pos(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return image;
}

struct Variant {
    const char* name;
    bool compositing;
    bool reduceTransparency;
};

// Three variants times two schemes times two ratios gives twelve references, named for example
// "glass-no-compositor-dark-2x".
TEST_F(GlassRender, CardsMatchTheirReferences) {
    for (const Variant variant : {Variant{"glass", true, false}, Variant{"glass-no-compositor", false, false},
                                  Variant{"glass-reduce-transparency", true, true}}) {
        Appearance::shared().setCompositingOverride(variant.compositing);
        Appearance::shared().setReduceTransparency(variant.reduceTransparency);
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            for (double dpr : {1.0, 2.0}) {
                // A double passed to arg prints without a trailing ".0", so a ratio of 1.0 gives
                // "1x".
                const QString name = QStringLiteral("%1-%2-%3x")
                                         .arg(QLatin1String(variant.name), scheme == ColorScheme::dark
                                                                               ? QStringLiteral("dark")
                                                                               : QStringLiteral("light"))
                                         .arg(dpr);
                EXPECT_TRUE(testing::matchesReference(glassCard(scheme, dpr), name, 3, 60));
            }
        }
    }
}

TEST_F(GlassRender, TintedCardMatchesItsReference) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString name = scheme == ColorScheme::dark ? QStringLiteral("glass-tinted-dark-2x")
                                                         : QStringLiteral("glass-tinted-light-2x");
        // The tinted card is checked at 2x only, in both schemes.
        EXPECT_TRUE(testing::matchesReference(glassCard(scheme, 2, BramloTheme::tealInk()), name, 3, 60));
    }
}

// Painted straight into an image over a known colour, so the fill can be read back.
QImage glassOver(const QColor& under, GlassFill fill, const QSize& size = {120, 80}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(under);
    QPainter painter(&image);
    // The fill is painted with a corner radius of 22 and no tint.
    GlassPainter::paintBackground(painter, QRectF(QPointF(), size), 22, std::nullopt, fill);
    return image;
}

// A translucent fill over red and over blue gives different centre pixels. Each opaque fill gives
// identical ones, and the rounded corner leaves pixel (0, 0) showing the backdrop.
TEST_F(GlassRender, TranslucentFillLetsTheBackdropThroughOpaqueFillsDoNot) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        setScheme(scheme);
        const QImage overRed = glassOver(Qt::red, GlassFill::translucent);
        const QImage overBlue = glassOver(Qt::blue, GlassFill::translucent);
        EXPECT_NE(overRed.pixel(60, 40), overBlue.pixel(60, 40));
        for (GlassFill fill : {GlassFill::opaqueWithoutCompositor, GlassFill::reducedTransparency}) {
            const QImage a = glassOver(Qt::red, fill);
            const QImage b = glassOver(Qt::blue, fill);
            EXPECT_EQ(a.pixel(60, 40), b.pixel(60, 40));
            // Outside the corner the window is untouched.
            EXPECT_EQ(a.pixel(0, 0), QColor(Qt::red).rgba());
        }
    }
}

TEST_F(GlassRender, ReducedTransparencyIsThePlainWindowColourWithoutGrain) {
    setScheme(ColorScheme::dark);
    // Every sampled pixel, on every 7th row and every 11th column well inside the corners, must
    // equal the window colour exactly.
    const QImage image = glassOver(Qt::black, GlassFill::reducedTransparency, {200, 120});
    const QRgb window = SystemColors::windowBackground().rgba();
    for (int y = 30; y < 90; y += 7) {
        for (int x = 30; x < 170; x += 11) EXPECT_EQ(image.pixel(x, y), window) << x << "," << y;
    }
    // The grained fills vary from texel to texel.
    const QImage grained = glassOver(Qt::black, GlassFill::opaqueWithoutCompositor, {200, 120});
    std::set<QRgb> colours;
    for (int x = 30; x < 170; ++x) colours.insert(grained.pixel(x, 60));
    EXPECT_GT(colours.size(), 1u);
}

TEST_F(GlassRender, FillsFollowTheAppearance) {
    Appearance& appearance = Appearance::shared();
    // This expects compositing on and reduce-transparency off when the test starts. It then shows
    // that reduced transparency wins even after compositing is turned back on.
    EXPECT_EQ(GlassPainter::currentFill(), GlassFill::translucent);
    appearance.setCompositingOverride(false);
    EXPECT_EQ(GlassPainter::currentFill(), GlassFill::opaqueWithoutCompositor);
    appearance.setReduceTransparency(true);
    EXPECT_EQ(GlassPainter::currentFill(), GlassFill::reducedTransparency);
    appearance.setCompositingOverride(true);
    EXPECT_EQ(GlassPainter::currentFill(), GlassFill::reducedTransparency);
    setScheme(ColorScheme::light);
    appearance.setReduceTransparency(false);
    // Only the light translucent fill's alpha is pinned. For dark, the alpha and the red channel
    // are pinned, and the fill used without a compositor must be fully opaque.
    EXPECT_NEAR(GlassPainter::fillColor(GlassFill::translucent).alphaF(), 0.86, 0.005);
    setScheme(ColorScheme::dark);
    const QColor dark = GlassPainter::fillColor(GlassFill::translucent);
    EXPECT_NEAR(dark.alphaF(), 0.90, 0.005);
    EXPECT_NEAR(dark.redF(), 0.16, 0.005);
    EXPECT_EQ(GlassPainter::fillColor(GlassFill::opaqueWithoutCompositor).alpha(), 255);
}

} // namespace
} // namespace bramlo
