// The panel's controller offscreen: placement from the anchor, refit, the key
// handler, and content built afresh on every opening.
#include "BramloApp/menu/MenuPanelController.h"

#include "BramloApp/menu/MenuLists.h"
#include "BramloApp/menu/MenuPanelText.h"
#include "BramloApp/menu/MenuPanelView.h"
#include "BramloApp/menu/ReminderEditorView.h"
#include "MenuTestModel.h"
#include "TestSupport/RenderTestApp.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace bramlo {
namespace {

struct MenuPanelControllerTest : ::testing::Test {
    testing::MenuTestModel data;
    std::optional<Rect> anchor;
    int built = 0;
    std::unique_ptr<MenuPanelController> controller;

    void SetUp() override {
        testing::ensureRenderTestApp();
        onScreen(ScreenArea{{0, 0, 1920, 1080}, {0, 28, 1920, 1052}});
    }

    // A controller anew, on a desktop of this one screen.
    void onScreen(ScreenArea screen) {
        MenuPanelController::Desktop desktop{
            [screen] { return std::vector<ScreenArea>{screen}; },
            [] { return std::size_t(0); },
            [] { return std::optional<Point>(); },
        };
        controller = std::make_unique<MenuPanelController>(
            [this] { return anchor; },
            [this]() -> QWidget* {
                ++built;
                return new MenuPanelView(data.model, BuddyRoster::registry().defaultCharacter(), Personality::calm,
                                         MenuPanelView::Callbacks{{}, {}, {}, [this] { controller->refit(); }},
                                         data.clock());
            },
            desktop);
    }

    // Content the panel dropped is deleted on a later turn of the event loop;
    // it watches this test's model, so it must go before the model does.
    void TearDown() override {
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MenuPanelView* view() const { return static_cast<MenuPanelView*>(controller->content()); }
};

TEST_F(MenuPanelControllerTest, OpensUnderATopIconAndRefitsDownwards) {
    anchor = Rect{1000, 2, 24, 24};
    controller->open();
    ASSERT_TRUE(controller->isOpen());
    EXPECT_EQ(controller->panel().objectName(), "BramloMenuPanelWindow");
    const Rect frame = controller->panel().contentFrame();
    EXPECT_EQ(frame.y, 32);
    EXPECT_EQ(frame.width, 352);
    EXPECT_EQ(frame.midX(), 1012);
    EXPECT_EQ(controller->fixedEdge(), PanelEdge::top);

    view()->newReminder(); // taller content; the view asks for a refit
    const Rect editing = controller->panel().contentFrame();
    EXPECT_EQ(editing.y, 32);
    EXPECT_NE(editing.height, frame.height);
    EXPECT_EQ(editing.height, view()->sizeHint().height());
}

TEST_F(MenuPanelControllerTest, OpensAboveABottomIconAndRefitsUpwards) {
    anchor = Rect{1000, 1056, 24, 24};
    controller->open();
    const Rect frame = controller->panel().contentFrame();
    EXPECT_EQ(controller->fixedEdge(), PanelEdge::bottom);
    EXPECT_EQ(frame.maxY(), 1056 - 6);
    view()->newReminder();
    const Rect editing = controller->panel().contentFrame();
    EXPECT_EQ(editing.maxY(), 1050);
    EXPECT_NE(editing.height, frame.height);
}

TEST_F(MenuPanelControllerTest, APanelHangingLowStaysInsideTheWorkAreaAsItGrows) {
    // A 700 px screen, and an icon just above its middle (a side panel): the panel hangs down from it.
    onScreen(ScreenArea{{0, 0, 1280, 700}, {0, 0, 1280, 700}});
    anchor = Rect{1250, 320, 24, 24};
    controller->open();
    const Rect frame = controller->panel().contentFrame();
    EXPECT_EQ(controller->fixedEdge(), PanelEdge::top);
    EXPECT_EQ(frame.y, 350);
    view()->newReminder(); // taller content: it would reach past the bottom from where it hangs
    const Rect editing = controller->panel().contentFrame();
    ASSERT_GT(frame.y + editing.height, 700) << "the content did not grow enough to show anything";
    EXPECT_EQ(editing.maxY(), 700);
}

// A small screen (a netbook's 600 px less a panel) and full lists: the lists
// give up height and scroll, so the whole panel stays on the screen.
TEST_F(MenuPanelControllerTest, OnAShortScreenTheListsShrinkSoTheWholePanelShows) {
    for (int i = 0; i < 12; ++i) data.addReminder("Reminder " + std::to_string(i), 3600.0 * (i + 1));
    for (int i = 0; i < 12; ++i) data.addTodo("To-do " + std::to_string(i));
    for (const double height : {460.0, 520.0, 600.0, 1080.0}) {
        SCOPED_TRACE(height);
        onScreen(ScreenArea{{0, 0, 1024, height + 24}, {0, 24, 1024, height}});
        anchor = Rect{900, 0, 24, 24};
        controller->open();
        const Rect frame = controller->panel().contentFrame();
        EXPECT_GE(frame.y, 24);
        EXPECT_LE(frame.maxY(), 24 + height);
        EXPECT_EQ(frame.height, view()->sizeHint().height());
        MenuLists* lists = view()->lists();
        if (height >= 600) {
            EXPECT_EQ(lists->height(), MenuPanelText::maxListHeight); // room enough: nothing given up
        } else {
            EXPECT_LT(lists->height(), MenuPanelText::maxListHeight);
            EXPECT_GT(lists->verticalScrollBar()->maximum(), 0); // what doesn't fit scrolls
        }
        // Rows that change while it is open keep within the same height, and
        // so does the panel when typing shows the preview's line.
        data.addTodo("One more");
        EXPECT_LE(controller->panel().contentFrame().maxY(), 24 + height);
        view()->quickAddField()->setText("stretch every day at 8am");
        ASSERT_TRUE(view()->isPreviewShown());
        EXPECT_GE(controller->panel().contentFrame().y, 24);
        EXPECT_LE(controller->panel().contentFrame().maxY(), 24 + height);
        controller->close();
    }
}

// Opened without a click on the tray (a peek's Open, a notification, a
// second start) the panel still opens by the tray item: where a click on it
// or its rectangle last put the panel, and before either, by the bar at the
// bottom of the screen. A tray that stops giving its rectangle (its host
// restarted) leaves the last one in place.
TEST_F(MenuPanelControllerTest, OpenedWithoutAClickThePanelOpensWhereTheTrayWasLastSeen) {
    onScreen(ScreenArea{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}});
    struct Step {
        const char* name;
        std::optional<Rect> trayRect;
        std::optional<Point> click;
        double midX;
        double maxY;
    };
    const double width = 352;
    const Step steps[] = {
        {"never seen: the bottom right corner above the bar", std::nullopt, std::nullopt, 1920 - 10 - width / 2, 1034},
        {"a click in the tray", std::nullopt, Point{600, 1060}, 600, 1034},
        {"opened without a click: at that click", std::nullopt, std::nullopt, 600, 1034},
        {"the tray tells its rectangle", Rect{900, 1044, 24, 24}, std::nullopt, 912, 1038},
        {"the tray no longer tells it: at the rectangle last told", std::nullopt, std::nullopt, 912, 1038},
    };
    for (const Step& step : steps) {
        anchor = step.trayRect;
        controller->open(step.click);
        const Rect frame = controller->panel().contentFrame();
        EXPECT_EQ(frame.midX(), step.midX) << step.name;
        EXPECT_EQ(frame.maxY(), step.maxY) << step.name;
        EXPECT_EQ(controller->fixedEdge(), PanelEdge::bottom) << step.name;
        controller->close();
    }
}

TEST_F(MenuPanelControllerTest, RefitOnAClosedPanelChangesNothing) {
    controller->refit();
    EXPECT_FALSE(controller->isOpen());
    EXPECT_EQ(controller->content(), nullptr);
}

TEST_F(MenuPanelControllerTest, EveryOpeningBuildsFreshContentAndOneKeyHandler) {
    controller->open();
    view()->quickAddField()->setText("half typed");
    controller->open(); // already open: rebuilt and re-placed
    EXPECT_EQ(built, 2);
    EXPECT_EQ(controller->keyMonitorCount(), 1);
    EXPECT_EQ(view()->quickAddField()->text(), "");

    view()->newReminder();
    controller->close();
    EXPECT_EQ(controller->keyMonitorCount(), 0);
    EXPECT_EQ(controller->content(), nullptr);
    controller->toggle();
    EXPECT_EQ(built, 3);
    EXPECT_FALSE(view()->isEditing());
    EXPECT_EQ(view()->quickAddField()->text(), "");
    controller->toggle();
    EXPECT_FALSE(controller->isOpen());
}

TEST_F(MenuPanelControllerTest, EscapeClosesTheWholePanelEvenFromTheEditor) {
    controller->open();
    view()->newReminder();
    QApplication::processEvents();
    ASSERT_TRUE(controller->isOpen());
    QWidget* title = view()->editor()->titleField();
    QTest::keyClick(title, Qt::Key_Escape);
    EXPECT_FALSE(controller->isOpen());
    EXPECT_EQ(controller->content(), nullptr);
    EXPECT_EQ(controller->keyMonitorCount(), 0);
}

} // namespace
} // namespace bramlo
