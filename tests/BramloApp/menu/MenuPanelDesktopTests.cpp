// The panel on a real X server with trayer: a click on the tray icon opens it
// under the icon, typing with xdotool adds a to-do, Escape closes it.
#include "BramloApp/menu/MenuLists.h"
#include "BramloApp/menu/MenuPanelController.h"
#include "BramloApp/menu/MenuPanelView.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "MenuTestModel.h"
#include "Platform/linux/StatusItemController.h"
#include "TestSupport/TimeScale.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <typeinfo>

namespace bramlo {
namespace {

template <typename Done>
bool waitFor(Done done) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < testing::scaledTimeout(20000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Qt's own window for the tray icon, the one trayer embeds.
QWidget* trayIconWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (std::string(typeid(*widget).name()).find("QSystemTrayIconSys") != std::string::npos) return widget;
    }
    return nullptr;
}

// Puts the pointer on the middle of the embedded icon and waits until the icon
// has it. trayer may still move the icon after embedding it, so the pointer
// follows the icon's latest place; a click sent before the icon has the pointer
// goes to trayer.
bool pointAtTrayIcon(const StatusItemController& item) {
    std::optional<Rect> pointedAt;
    return waitFor([&] {
        const auto frame = item.buttonScreenFrame();
        if (!frame || frame->x <= 0) return false;
        if (pointedAt != frame) {
            pointedAt = frame;
            const std::string move = "xdotool mousemove " + std::to_string(int(frame->midX())) + " " +
                                     std::to_string(int(frame->midY()));
            if (std::system(move.c_str()) != 0) return false;
        }
        const QWidget* icon = trayIconWindow();
        return icon != nullptr && icon->underMouse();
    });
}

TEST(MenuPanelDesktopTest, TrayClickOpensTypingAddsEscapeCloses) {
    installQtArtworkDecoder();
    testing::MenuTestModel data;
    DarkPreference preference{[] { return false; }};
    StatusItemController item(preference);
    MenuPanelController* controller = nullptr;
    MenuPanelController panel([&] { return item.buttonScreenFrame(); },
                              [&]() -> QWidget* {
                                  return new MenuPanelView(
                                      data.model, BuddyRoster::registry().defaultCharacter(), Personality::calm,
                                      MenuPanelView::Callbacks{{},
                                                               {},
                                                               {},
                                                               [&] {
                                                                   QMetaObject::invokeMethod(
                                                                       controller, [&] { controller->refit(); },
                                                                       Qt::QueuedConnection);
                                                               }},
                                      data.clock());
                              });
    controller = &panel;
    // What the program's controller does: a tray click toggles at the pointer, list changes refit.
    item.setOnClick([&] {
        const QPoint at = QCursor::pos();
        panel.toggle(Point{double(at.x()), double(at.y())});
    });
    data.model.todos().observe([&] { panel.refit(); });

    ASSERT_TRUE(pointAtTrayIcon(item)) << "trayer never embedded the icon, or it never got the pointer";
    const Rect icon = *item.buttonScreenFrame();
    run("xdotool click 1");
    ASSERT_TRUE(waitFor([&] { return panel.isOpen(); }));
    const Rect frame = panel.panel().contentFrame();
    EXPECT_EQ(frame.y, icon.maxY() + 6) << "hangs under the icon of trayer's top bar";
    EXPECT_LE(frame.maxX(), 1920 - 8);
    auto* view = static_cast<MenuPanelView*>(panel.content());
    ASSERT_TRUE(waitFor([&] { return view->quickAddField()->hasFocus(); })) << "the keyboard goes to quick add";

    run("xdotool type --delay 20 'buy oat milk'");
    run("xdotool key Return");
    ASSERT_TRUE(waitFor([&] { return view->lists()->todoRows().size() == 1; }));
    EXPECT_EQ(view->lists()->todoRows()[0]->todo().title, "buy oat milk");
    EXPECT_EQ(view->quickAddField()->text(), "");

    run("xdotool key Escape");
    ASSERT_TRUE(waitFor([&] { return !panel.isOpen(); }));
    EXPECT_EQ(panel.content(), nullptr);
}

} // namespace
} // namespace bramlo

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
