/*
 * Tests for the theme colors and the shared Appearance. They cover colorFromHex channel splitting,
 * the brand constants, and scheme-dependent colors that resolve differently on the same object.
 * They also cover the scheme following the application palette until a preference is stated,
 * change signals that fire only on real changes, and the window background. The application
 * palette is process-wide, so every test that alters it restores the original before it returns.
 */
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/SystemColors.h"

#include "DesignSystemTestSupport.h"

#include <QApplication>
#include <QPalette>

namespace bramlo {
namespace {

using testing::AppearanceTest;

TEST(ColorFromHex, SplitsChannelsAndIgnoresBitsAboveTwentyThree) {
    struct Case {
        std::uint32_t hex;
        QColor expected;
    };
    // The second and third cases carry bits above 23: 0xFF2EC4B6 gives the same color as 0x2EC4B6,
    // and 0x01000000 gives black, so the top byte is dropped rather than read as alpha.
    for (const Case& c : {Case{0x2EC4B6, QColor(0x2E, 0xC4, 0xB6)}, Case{0xFF2EC4B6, QColor(0x2E, 0xC4, 0xB6)},
                          Case{0x01000000, QColor(0, 0, 0)}, Case{0xFFFFFF, QColor(255, 255, 255)}}) {
        // rgba() includes alpha, so the one-argument form must produce fully opaque colors, like
        // the expected ones.
        EXPECT_EQ(colorFromHex(c.hex).rgba(), c.expected.rgba()) << std::hex << c.hex;
    }
    // The second argument sets the alpha; the loose tolerance allows for the channel's limited
    // stored precision.
    EXPECT_NEAR(colorFromHex(0x123456, 0.25).alphaF(), 0.25, 1e-3);
}

TEST(BramloTheme, ConstantsAreTheBrandValues) {
    // Ties teal() to tealHex so the two constants cannot drift apart.
    EXPECT_EQ(BramloTheme::teal().rgb(), colorFromHex(BramloTheme::tealHex).rgb());
    EXPECT_EQ(BramloTheme::tealHex, 0x2EC4B6u);
    EXPECT_EQ(BramloTheme::cream().rgb(), QColor("#FFF3E2").rgb());
    EXPECT_EQ(BramloTheme::sunshine().rgb(), QColor("#FFD166").rgb());
    EXPECT_EQ(BramloTheme::grainOpacity, 0.035);
    // The extra parentheses stop the brace initializer's comma from splitting the macro arguments.
    EXPECT_EQ(BramloTheme::Motion::snappy, (Spring{0.32, 0.82}));
    EXPECT_EQ(BramloTheme::Motion::gentle, (Spring{0.5, 0.86}));
    EXPECT_EQ(BramloTheme::Motion::bouncy, (Spring{0.42, 0.64}));
}

class AppearanceColors : public AppearanceTest {};

TEST_F(AppearanceColors, InkAndCoralFollowTheSchemeWithoutBeingRebuilt) {
    // References are held across the scheme change to show that resolution happens per call, not
    // at construction.
    const AppearanceColor& ink = BramloTheme::tealInk();
    const AppearanceColor& coral = BramloTheme::coral();
    setScheme(ColorScheme::light);
    EXPECT_EQ(ink.resolved().rgb(), QColor("#0B665D").rgb());
    EXPECT_EQ(coral.resolved().rgb(), QColor("#9C2B22").rgb());
    setScheme(ColorScheme::dark);
    // The same objects, resolved again at the next paint.
    EXPECT_EQ(&ink, &BramloTheme::tealInk());
    EXPECT_EQ(ink.resolved().rgb(), QColor("#5FE0D3").rgb());
    EXPECT_EQ(coral.resolved().rgb(), QColor("#FFA396").rgb());
}

TEST_F(AppearanceColors, WithoutAPreferenceTheSchemeFollowsThePaletteLive) {
    Appearance& appearance = Appearance::shared();
    const QPalette original = QApplication::palette();
    // Clearing the preference hands the choice of scheme to the palette.
    appearance.setColorSchemePreference(std::nullopt);
    int changes = 0;
    // The connection is kept so it can be dropped at the end, because the shared Appearance
    // outlives this test.
    const auto connection = QObject::connect(&appearance, &Appearance::colorSchemeChanged, [&changes] { ++changes; });

    QPalette dark = original;
    // Only the Window color changes, to a dark grey, and that alone turns the scheme dark.
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x24));
    QApplication::setPalette(dark);
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::dark);
    EXPECT_EQ(BramloTheme::coral().resolved().rgb(), QColor("#FFA396").rgb());

    QPalette light = original;
    light.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    QApplication::setPalette(light);
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::light);
    // One change to dark and one back to light; clearing the preference happened before the
    // connection, so it is not counted.
    EXPECT_EQ(changes, 2);

    // A stated preference wins over the palette.
    appearance.setColorSchemePreference(ColorScheme::dark);
    // With a stated preference, a light palette leaves the scheme dark.
    QApplication::setPalette(light);
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::dark);
    // Restores the palette so later tests see the application's own.
    QApplication::setPalette(original);
    QObject::disconnect(connection);
}

TEST_F(AppearanceColors, FlagsNotifyOnlyOnChange) {
    Appearance& appearance = Appearance::shared();
    int changed = 0;
    const auto connection = QObject::connect(&appearance, &Appearance::changed, [&changed] { ++changed; });
    // The repeated setReduceMotion(true) and setCompositingOverride(false) calls keep the value
    // and must not emit.
    appearance.setReduceMotion(true);
    appearance.setReduceMotion(true);
    appearance.setReduceTransparency(true);
    appearance.setCompositingOverride(false);
    appearance.setCompositingOverride(false);
    appearance.setColorSchemePreference(ColorScheme::light);
    // Three emissions come from the three first-time flag settings, so the light preference adds
    // none.
    EXPECT_EQ(changed, 3);
    QObject::disconnect(connection);
    EXPECT_TRUE(appearance.reduceMotion());
    EXPECT_TRUE(appearance.reduceTransparency());
    // A false compositing override makes compositingActive() report false.
    EXPECT_FALSE(appearance.compositingActive());
}

TEST_F(AppearanceColors, WindowBackgroundKeepsToTheSchemeWhenThePaletteDoesNot) {
    const QPalette original = QApplication::palette();
    QPalette light = original;
    light.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    QApplication::setPalette(light);
    setScheme(ColorScheme::light);
    // In the light scheme the background is taken straight from the palette's Window color.
    EXPECT_EQ(SystemColors::windowBackground().rgb(), QColor(0xF0, 0xF0, 0xF0).rgb());
    setScheme(ColorScheme::dark);
    // In the dark scheme the light palette is not used: the background stays dark, below half
    // lightness.
    EXPECT_LT(SystemColors::windowBackground().lightnessF(), 0.5);
    QApplication::setPalette(original);
}

} // namespace
} // namespace bramlo
