// The keyboard's ring on the peek's buttons, measured from rendered pixels
// (each pixel with the keyboard on the button against the same pixel without
// it): whole on every side although the row of buttons hugs their capsules,
// 3:1 on the bubble's glass, light and dark, over dark, light and colourful
// desktops. The picture of each lands in the render output (screenshots/ next
// to this file with BRAMLO_UPDATE_SCREENSHOTS=1).

#include "TestSupport/FocusRingMeasure.h"
#include "TestSupport/ImageComparison.h"
#include "TestSupport/RenderTestApp.h"
#include "TestSupport/Reminders.h"

#include "BramloApp/peek/BubbleContents.h"
#include "BramloApp/peek/PeekBubbleView.h"
#include "BramloApp/peek/PeekViewModel.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloPillButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace bramlo::testing {
namespace {

enum class Desktop { colourful, black, white };

// Black and white fill the area plainly; colourful falls through to the bands below.
void paintDesktop(QPainter& painter, const QRect& area, Desktop desktop) {
    switch (desktop) {
    case Desktop::black: painter.fillRect(area, Qt::black); return;
    case Desktop::white: painter.fillRect(area, Qt::white); return;
    case Desktop::colourful: break;
    }
    // Upright bands of strong colour under the whole bubble, for the glass to let through.
    const QColor bands[] = {QColor(0x9A, 0xD7, 0xF2), QColor(0xFF, 0xD1, 0x66), QColor(0x2E, 0xC4, 0xB6),
                            QColor(0xE5, 0x60, 0x4F), QColor(0x4A, 0x1E, 0x4F)};
    // Integer division is rounded up by one so that the five bands cover the whole width: for 360
    // pixels each band is 73 wide and the bands reach 365.
    const int width = area.width() / int(std::size(bands)) + 1;
    for (std::size_t index = 0; index < std::size(bands); ++index)
        painter.fillRect(QRect(area.left() + int(index) * width, area.top(), width, area.height()), bands[index]);
}

class PeekFocusRingTest : public ::testing::Test {
protected:
    // The compositing override is turned on, the reminder is a minute late and the bubble is
    // visible. The view is shown and activated so that later focus requests reach its buttons.
    void SetUp() override {
        ensureRenderTestApp();
        Appearance::shared().setCompositingOverride(true);
        model.setContent(PeekContent::reminder(reminderAt(Date::now() - 60), "Time to stretch!", 0));
        model.setBubbleVisible(true);
        view.emplace(model, 80.0);
        view->resize(360, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*view));
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*view));
        view->settle();
    }
    void TearDown() override {
        // Appearance is shared by every test, so the scheme and compositing overrides set here
        // must be cleared again.
        Appearance::shared().setColorSchemePreference(std::nullopt);
        Appearance::shared().setCompositingOverride(std::nullopt);
    }

    QImage render(Desktop desktop, QWidget* focused) {
        // With a button, focus arrives with a tab reason, as keyboard navigation would give it.
        // Without one, whatever widget holds focus loses it, so the image has no ring.
        if (focused) focused->setFocus(Qt::TabFocusReason);
        else if (QWidget* holder = QApplication::focusWidget()) holder->clearFocus();
        // A few rounds of events let the focus change repaint before the view is rendered.
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        paintDesktop(painter, image.rect(), desktop);
        // The view is painted over the desktop, so the glass blends with what lies under it.
        view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        return image;
    }

    QRect capsuleOf(QWidget* button) const {
        // The pill button's rect includes its shadow margins, so they are removed to get the drawn
        // capsule. The result is then mapped into the view's coordinates, the same space as the
        // rendered image.
        const QRect shape = button->rect().marginsRemoved(BramloPillButton::shadowMargins());
        return shape.translated(button->mapTo(&*view, QPoint(0, 0)));
    }

    PeekViewModel model;
    std::optional<PeekBubbleView> view;
};

TEST_F(PeekFocusRingTest, EachButtonsRingIsWholeAndStandsOutThreeToOne) {
    auto* content = dynamic_cast<ReminderBubbleContent*>(view->content());
    ASSERT_NE(content, nullptr);
    std::vector<BramloPillButton*> buttons;
    // The loop over names is the outer one, so the list comes out as Done, Snooze, Open whatever
    // the order of the children. A button matches by its trimmed text or by its object name.
    for (const char* name : {"Done", "Snooze", "Open"}) {
        for (auto* button : content->findChildren<BramloPillButton*>())
            if (button->text().trimmed() == QLatin1String(name) || button->objectName() == QLatin1String(name))
                buttons.push_back(button);
    }
    ASSERT_EQ(buttons.size(), 3u);
    ASSERT_EQ(buttons.front(), content->defaultButton()) << "Done first";

    const std::pair<Desktop, const char*> desktops[] = {
        {Desktop::colourful, "colourful"}, {Desktop::black, "black"}, {Desktop::white, "white"}};
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        Appearance::shared().setColorSchemePreference(scheme);
        const char* schemeName = scheme == ColorScheme::dark ? "dark" : "light";
        QImage picture;
        for (const auto& [desktop, desktopName] : desktops) {
            // A single unfocused render per desktop serves as the baseline for every button on it.
            const QImage without = render(desktop, nullptr);
            // The saved picture starts as the unfocused colourful render. Each button's focused
            // patch is then pasted in, so the final image shows every ring at once.
            if (desktop == Desktop::colourful) picture = without;
            for (BramloPillButton* button : buttons) {
                SCOPED_TRACE(std::string(schemeName) + " over " + desktopName + ", " + button->text().trimmed().toStdString());
                const QImage with = render(desktop, button);
                const QRect capsule = capsuleOf(button);
                const RingMeasure measure = measureRing(with, without, capsule);
                EXPECT_TRUE(measure.onEverySide) << describe(measure).toStdString();
                // The ring must reach at least the capsule's width plus its height: 130 for a
                // capsule of 100 x 30.
                EXPECT_GE(measure.reaching, capsule.width() + capsule.height()) << describe(measure).toStdString();
                if (desktop == Desktop::colourful) {
                    // Each button's own patch, taken while it has the keyboard.
                    QPainter painter(&picture);
                    // The patch is widened by 5 on each side so that the part of the ring lying
                    // outside the capsule is copied too.
                    const QRect patch = capsule.adjusted(-5, -5, 5, 5);
                    painter.drawImage(patch.topLeft(), with.copy(patch));
                }
            }
        }
        const QString name = QStringLiteral("peek-focus-rings-%1").arg(schemeName);
        saveRenderOutput(picture, name);
        // The picture always goes to the render output; it is written to the screenshot folder
        // only when the variable is exactly "1".
        if (qEnvironmentVariable("BRAMLO_UPDATE_SCREENSHOTS") == "1") {
            QDir().mkpath(BRAMLO_SCREENSHOT_DIR);
            picture.save(QString(BRAMLO_SCREENSHOT_DIR) + "/" + name + ".png");
        }
    }
}

} // namespace
} // namespace bramlo::testing
