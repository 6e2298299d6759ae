// The styled pop-ups offscreen, light and dark: the snooze menu's items and a
// picker's list as rounded cards in the design system's font, with the pictures
// saved to look at (BRAMLO_UPDATE_SCREENSHOTS=1 also writes them into screenshots/).
#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloMenuStyle.h"
#include "DesignSystem/SystemColors.h"
#include "TestSupport/RenderTestApp.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

namespace bramlo {
namespace {

// The pop-up's picture on a desktop-like backdrop, with room around it.
QImage onBackdrop(const QImage& popup, bool dark) {
    // The picture is 40 pixels larger than the pop-up and the pop-up is drawn at (20, 20), leaving
    // a 20-pixel border all round. The gradient covers the whole rect, so no pixel is left unset.
    QImage picture(popup.width() + 40, popup.height() + 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient backdrop(0, 0, picture.width(), picture.height());
    backdrop.setColorAt(0, dark ? QColor(40, 52, 70) : QColor(196, 214, 230));
    backdrop.setColorAt(1, dark ? QColor(60, 40, 60) : QColor(232, 214, 200));
    painter.fillRect(picture.rect(), backdrop);
    painter.drawImage(20, 20, popup);
    return picture;
}

// A rounded card: the corner pixel is see-through, the middle of the rim's edge is the card.
void expectRoundedCard(const QImage& image, const QColor& card) {
    // Converting to non-premultiplied ARGB32 lets the alpha and colour channels be read directly.
    // The middle pixel is checked to within 6 per channel.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(argb.pixel(0, 0)), 0) << "a square corner";
    EXPECT_EQ(qAlpha(argb.pixel(argb.width() - 1, argb.height() - 1)), 0) << "a square corner";
    const QColor inside = argb.pixelColor(argb.width() / 2, 3);
    EXPECT_NEAR(inside.red(), card.red(), 6);
    EXPECT_NEAR(inside.green(), card.green(), 6);
    EXPECT_NEAR(inside.blue(), card.blue(), 6);
}

void save(const QImage& picture, const QString& name) {
    // The picture is always written to the build's output directory, which is created first, and
    // the test fails if that write fails. It is copied into the screenshots directory only when
    // the variable is exactly 1, and that second write is not checked.
    const QDir output(QStringLiteral(BRAMLO_SCREENSHOT_OUTPUT_DIR));
    QDir().mkpath(output.path());
    EXPECT_TRUE(picture.save(output.filePath(name)));
    if (qEnvironmentVariableIntValue("BRAMLO_UPDATE_SCREENSHOTS") == 1)
        picture.save(QStringLiteral(BRAMLO_SCREENSHOT_DIR "/") + name);
}

class MenuStyleScreenshots : public ::testing::Test {
protected:
    // Compositing is forced on for every test here, and TearDown clears both overrides so later
    // tests see the defaults again.
    void SetUp() override {
        testing::ensureRenderTestApp();
        Appearance::shared().setCompositingOverride(true);
    }
    void TearDown() override {
        Appearance::shared().setColorSchemePreference(std::nullopt);
        Appearance::shared().setCompositingOverride(std::nullopt);
    }
};

TEST_F(MenuStyleScreenshots, TheSnoozeMenuIsARoundedCardInTheDesignFont) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Appearance::shared().setColorSchemePreference(dark ? ColorScheme::dark : ColorScheme::light);
        QMenu menu;
        for (const char* title : {"5 minutes", "15 minutes", "1 hour", "Tomorrow"})
            menu.addAction(QString::fromUtf8(title));
        styleMenu(menu);
        // The second item is made active after the menu pops up, so the captured picture includes
        // one highlighted row.
        menu.popup(QPoint(100, 100));
        menu.setActiveAction(menu.actions().at(1));
        testing::processEventsUntil([&] { return menu.isVisible(); });
        // Only the family is compared with the design font; the size is not.
        EXPECT_EQ(menu.font().family(), bramloFont(13).family());
        const QImage popup = menu.grab().toImage();
        expectRoundedCard(popup, SystemColors::windowBackground());
        save(onBackdrop(popup, dark), QStringLiteral("snooze-menu-%1.png").arg(dark ? "dark" : "light"));
        menu.close();
    }
}

TEST_F(MenuStyleScreenshots, APickersListIsARoundedCardInTheDesignFont) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Appearance::shared().setColorSchemePreference(dark ? ColorScheme::dark : ColorScheme::light);
        QComboBox box;
        box.addItems({QStringLiteral("Match system"), QStringLiteral("Light"), QStringLiteral("Dark")});
        styleComboPopup(box);
        box.resize(160, 26);
        box.show();
        box.showPopup();
        // The view is hosted in a separate pop-up window, and that window is what gets grabbed and
        // checked for rounded corners.
        QWidget* list = box.view()->window();
        testing::processEventsUntil([&] { return list->isVisible(); });
        EXPECT_EQ(box.view()->font().family(), bramloFont(13).family());
        const QImage popup = list->grab().toImage();
        expectRoundedCard(popup, SystemColors::windowBackground());
        save(onBackdrop(popup, dark), QStringLiteral("picker-list-%1.png").arg(dark ? "dark" : "light"));
        // The list is closed before the box goes out of scope at the end of each pass.
        box.hidePopup();
    }
}

} // namespace
} // namespace bramlo
