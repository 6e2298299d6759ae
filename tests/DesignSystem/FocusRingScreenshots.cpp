// The keyboard's ring on glass, light and dark, to look at: an empty done-box,
// a ticked one, a plain pill and a prominent one, each as it looks with the
// keyboard on it, side by side, at double density. Written to the build folder; with
// BRAMLO_UPDATE_SCREENSHOTS=1 into the committed screenshots folder too.
#include "DesignSystem/Appearance.h"

#include "FocusRingScene.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace bramlo {
namespace {

constexpr int margin = 20;
constexpr int density = 2;

TEST(FocusRingScreenshots, EveryControlWithTheKeyboardOnGlass) {
    Appearance::shared().setCompositingOverride(true);
    testing::GlassRow row;
    ASSERT_TRUE(row.isActive());
    const QDir output(QStringLiteral(BRAMLO_SCREENSHOT_OUTPUT_DIR));
    QDir().mkpath(output.path());
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        Appearance::shared().setColorSchemePreference(scheme);
        // Each control's own patch, taken while it has the keyboard, laid over the row without it.
        QImage picture = row.render(testing::Backdrop::colourful, scheme, nullptr, margin, density);
        QPainter painter(&picture);
        for (QWidget* control : row.controls()) {
            const QImage focused = row.render(testing::Backdrop::colourful, scheme, control, margin, density);
            const QRect patch = control->geometry().adjusted(-6, -6, 6, 6).translated(margin, margin);
            const QRect pixels(patch.topLeft() * density, patch.size() * density);
            painter.drawImage(QRectF(patch), focused.copy(pixels));
        }
        painter.end();
        const QString name = QStringLiteral("focus-rings-%1.png").arg(scheme == ColorScheme::dark ? "dark" : "light");
        EXPECT_TRUE(picture.save(output.filePath(name)));
        if (qEnvironmentVariableIntValue("BRAMLO_UPDATE_SCREENSHOTS") == 1)
            picture.save(QStringLiteral(BRAMLO_SCREENSHOT_DIR "/") + name);
    }
    Appearance::shared().setColorSchemePreference(std::nullopt);
    Appearance::shared().setCompositingOverride(std::nullopt);
}

} // namespace
} // namespace bramlo
