// Pictures of the panel to look at: light and dark, lists empty and full, the
// editor open, full lists on a short screen, a save that failed, a data file that couldn't be read. Written to the
// build folder; with BRAMLO_UPDATE_SCREENSHOTS=1 into the committed screenshots folder too.
#include "BramloApp/menu/MenuPanelController.h"
#include "BramloApp/menu/MenuLists.h"
#include "BramloApp/menu/MenuPanelView.h"

#include "DesignSystem/Appearance.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "MenuTestModel.h"
#include "TestSupport/RenderTestApp.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

namespace bramlo {
namespace {

// shortScreen: fuller lists on a screen 520 px high, where they scroll;
// editorNextYear: the editor on a reminder due next year, whose date shows its year;
// saveError: the footer says why the last change isn't on disk;
// unreadable: nothing was read, and the panel doesn't call that all clear.
enum class Fill { empty, full, editor, shortScreen, editorNextYear, saveError, unreadable };

void fillUp(testing::MenuTestModel& data) {
    data.addReminder("Call the dentist", -25 * 60, true);
    data.addReminder("Stretch", 30 * 60, false, RepeatRule::daily);
    data.addReminder("Standup notes", 4 * 3600);
    data.addReminder("Water the plants", 26 * 3600, false, RepeatRule::weekly);
    data.addTodo("Buy oat milk", data.now);
    data.addTodo("File the tax return", data.now - 86400);
    const auto done = data.addTodo("Book train tickets");
    data.model.toggleTodo(done.id);
    data.addTodo("Reply to Sam");
}

QImage shoot(ColorScheme scheme, Fill fill) {
    Appearance::shared().setColorSchemePreference(scheme);
    testing::MenuTestModel data;
    if (fill != Fill::empty && fill != Fill::unreadable) fillUp(data);
    if (fill == Fill::unreadable) {
        data.model.setStorageUnavailable(
            "Storage unavailable \u2014 changes won't be saved. Permission denied. The data "
            "file \"/home/sam/.local/share/Bramlo/Bramlo.json\" can't be read.");
    }
    if (fill == Fill::editorNextYear) data.addReminder("Renew the car insurance", 320 * 86400.0);
    if (fill == Fill::saveError) {
        // In the words the data file's store gives a full disk, after the model's prefix.
        data.model.setLastError(std::string(AppModel::saveErrorPrefix) +
                                "No space left on device. The data file "
                                "\"/home/sam/.local/share/Bramlo/Bramlo.json\" couldn't be written.");
    }
    if (fill == Fill::shortScreen) {
        for (int i = 1; i <= 6; ++i) data.addReminder("Check in with team " + std::to_string(i), i * 5400.0);
        for (int i = 1; i <= 6; ++i) data.addTodo("Errand " + std::to_string(i));
    }
    const double screenHeight = fill == Fill::shortScreen ? 520 : 900;
    MenuPanelController* controller = nullptr;
    MenuPanelController::Desktop desktop{
        [screenHeight] {
            return std::vector<ScreenArea>{{{0, 0, 600, screenHeight}, {0, 0, 600, screenHeight}}};
        },
        [] { return std::size_t(0); },
        [] { return std::optional<Point>(); },
    };
    MenuPanelController panel(
        [] {
            return std::optional<Rect>(Rect{300, 0, 24, 24});
        },
        [&]() -> QWidget* {
            return new MenuPanelView(data.model, BuddyRoster::registry().resolve(std::string_view("dav")),
                                     Personality::playful,
                                     MenuPanelView::Callbacks{{}, {}, {}, [&] { controller->refit(); }}, data.clock());
        },
        desktop);
    controller = &panel;
    panel.open();
    auto* view = static_cast<MenuPanelView*>(panel.content());
    if (fill == Fill::editor) {
        view->lists()->reminderRows()[1]->edit();
    } else if (fill == Fill::editorNextYear) {
        view->lists()->reminderRows().back()->edit();
    } else if (fill == Fill::full) {
        view->quickAddField()->setText("stretch every day at 8am");
        panel.refit();
        // The pointer over the second reminder shows its hover controls.
        auto* row = view->lists()->reminderRows()[1];
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(row, &enter);
    }
    QElapsedTimer settle; // let the springs come to rest
    settle.start();
    while (settle.elapsed() < 800) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QImage window = panel.panel().grab().toImage();
    // On a plain desktop-like backdrop, so the glass has something to sit on.
    QImage picture(window.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient backdrop(0, 0, picture.width(), picture.height());
    backdrop.setColorAt(0, scheme == ColorScheme::dark ? QColor(40, 52, 70) : QColor(196, 214, 230));
    backdrop.setColorAt(1, scheme == ColorScheme::dark ? QColor(60, 40, 60) : QColor(232, 214, 200));
    painter.fillRect(picture.rect(), backdrop);
    painter.drawImage(0, 0, window);
    painter.end();
    panel.close();
    return picture;
}

TEST(MenuPanelScreenshots, LightAndDarkEmptyFullAndEditing) {
    testing::ensureRenderTestApp();
    installQtArtworkDecoder();
    const QDir output(QStringLiteral(BRAMLO_MENU_OUTPUT_DIR));
    QDir().mkpath(output.path());
    const bool update = qEnvironmentVariableIntValue("BRAMLO_UPDATE_SCREENSHOTS") == 1;
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const auto fill : {Fill::empty, Fill::full, Fill::editor, Fill::shortScreen, Fill::editorNextYear,
                                Fill::saveError, Fill::unreadable}) {
            const QImage picture = shoot(scheme, fill);
            ASSERT_FALSE(picture.isNull());
            const QString name = QStringLiteral("menu-panel-%1-%2.png")
                                     .arg(scheme == ColorScheme::dark ? "dark" : "light")
                                     .arg(fill == Fill::empty            ? "empty"
                                          : fill == Fill::full           ? "full"
                                          : fill == Fill::editor         ? "editor"
                                          : fill == Fill::shortScreen    ? "short-screen"
                                          : fill == Fill::editorNextYear ? "editor-next-year"
                                          : fill == Fill::saveError      ? "save-error"
                                                                         : "unreadable");
            EXPECT_TRUE(picture.save(output.filePath(name)));
            if (update) picture.save(QStringLiteral(BRAMLO_MENU_SCREENSHOT_DIR "/") + name);
        }
    }
    Appearance::shared().setColorSchemePreference(std::nullopt);
}

} // namespace
} // namespace bramlo
