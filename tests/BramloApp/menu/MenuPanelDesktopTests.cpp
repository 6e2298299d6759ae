// The panel on a real X server with trayer: a click on the tray icon opens it
// under the icon, typing with xdotool adds a to-do, Escape closes it. Clicks in
// its rows leave the keyboard in quick add, and the row under the real pointer
// is the hovered one whatever changes the lists.
#include "BramloApp/menu/MenuLists.h"
#include "BramloApp/menu/MenuPanelController.h"
#include "BramloApp/menu/MenuPanelControls.h"
#include "BramloApp/menu/MenuPanelView.h"
#include "BramloApp/menu/ReminderEditorView.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "DesignSystem/BramloCheckbox.h"
#include "MenuTestModel.h"
#include "Platform/linux/StatusItemController.h"
#include "TestSupport/TimeScale.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLineEdit>

#include <gmock/gmock.h>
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

using ::testing::ElementsAre;

void typeAndReturn(const std::string& text) { run("xdotool type --delay 20 '" + text + "' && xdotool key Return"); }

QPoint centreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

// Qt places widgets one layout level per turn of the event loop: all of them now.
void settleLayouts() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

// Moves the real pointer onto `widget` and waits until Qt places the widget
// there too. The panel may still be settling after a change: the pointer
// follows the widget to its latest place.
bool pointAt(QWidget* widget) {
    std::optional<QPoint> pointedAt;
    return waitFor([&] {
        settleLayouts();
        const QPoint at = centreOf(widget);
        if (pointedAt != at) {
            pointedAt = at;
            run("xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()));
        }
        const QWidget* under = QApplication::widgetAt(QCursor::pos());
        return under == widget || widget->isAncestorOf(under);
    });
}

struct MenuPanelDesktopTest : ::testing::Test {
    testing::MenuTestModel data;
    std::unique_ptr<MenuPanelController> panel;
    std::vector<ChangeObservers::Id> refits;

    // Content the panel dropped is deleted on a later turn of the event loop;
    // it watches this test's model, so it must go before the model does.
    ~MenuPanelDesktopTest() override {
        panel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (refits.empty()) return;
        data.model.overdue().unobserve(refits[0]);
        data.model.upcoming().unobserve(refits[1]);
        data.model.todos().unobserve(refits[2]);
    }

    // The panel opened straight below a point of the screen, with the keyboard in quick add.
    MenuPanelView& openPanel() {
        installQtArtworkDecoder();
        panel = std::make_unique<MenuPanelController>(
            [] { return std::optional<Rect>(); },
            [this]() -> QWidget* {
                auto* view = new MenuPanelView(data.model, BuddyRoster::registry().defaultCharacter(),
                                               Personality::calm,
                                               MenuPanelView::Callbacks{{}, {}, {}, [this] { refitLater(); }},
                                               data.clock());
                // As the program does: the lists change, the view rebuilds them, the panel refits.
                if (refits.empty()) {
                    refits = {data.model.overdue().observe([this] { panel->refit(); }),
                              data.model.upcoming().observe([this] { panel->refit(); }),
                              data.model.todos().observe([this] { panel->refit(); })};
                }
                return view;
            });
        panel->open(Point{1200, 80});
        auto* view = static_cast<MenuPanelView*>(panel->content());
        EXPECT_TRUE(waitFor([&] { return view->quickAddField()->hasFocus(); })) << "the panel never took the keyboard";
        return *view;
    }

    void refitLater() {
        QMetaObject::invokeMethod(
            panel.get(), [this] { panel->refit(); }, Qt::QueuedConnection);
    }

    MenuLists& lists() { return *static_cast<MenuPanelView*>(panel->content())->lists(); }

    std::vector<std::string> reminderTitles() const {
        std::vector<std::string> titles;
        for (const auto& list : {data.engine->overdue(), data.engine->upcoming()})
            for (const Reminder& reminder : list) titles.push_back(reminder.title);
        return titles;
    }

    std::vector<std::string> todoTitles() const {
        std::vector<std::string> titles;
        for (const Todo& todo : data.model.todos().value()) titles.push_back(todo.title);
        return titles;
    }

    // The titles of the rows showing the hover fill and controls.
    std::vector<std::string> hoveredRows() {
        std::vector<std::string> titles;
        for (const ReminderRow* row : lists().reminderRows())
            if (row->isHovering()) titles.push_back(row->reminder().title);
        for (const TodoRow* row : lists().todoRows())
            if (row->isHovering()) titles.push_back(row->todo().title);
        return titles;
    }

    // The row's Delete, with the pointer on it: once Qt has seen the pointer
    // come over the row and the row's layout has put its controls at its end.
    static IconButton* pointAtDeleteOf(ListRow* row) {
        const bool shown = pointAt(row) && waitFor([&] {
                               return row->hoverControls() != nullptr && row->hoverControls()->x() > row->width() / 2;
                           });
        auto* trash = shown ? row->hoverControls()->findChild<IconButton*>("Delete") : nullptr;
        return trash != nullptr && pointAt(trash) ? trash : nullptr;
    }

    // True once the panel has settled after a change: the quick-add preview
    // gone, the editor closed, the panel refitted to its content.
    bool settled() {
        return waitFor([&] {
            settleLayouts();
            const auto* view = static_cast<MenuPanelView*>(panel->content());
            return !view->isPreviewShown() &&
                   panel->panel().contentFrame().height == panel->panel().contentFittingSize().height;
        });
    }

    // True once the row titled `title` is the one hovered row, with its Delete
    // under the still pointer.
    bool onlyHovered(const std::string& title) {
        return waitFor([&] {
            if (hoveredRows() != std::vector<std::string>{title}) return false;
            for (ListRow* row : rows()) {
                if (!row->isHovering() || row->hoverControls() == nullptr) continue;
                auto* trash = row->hoverControls()->findChild<IconButton*>("Delete");
                return trash != nullptr && trash->rect().contains(trash->mapFromGlobal(QCursor::pos()));
            }
            return false;
        });
    }

    std::vector<ListRow*> rows() {
        std::vector<ListRow*> all(lists().reminderRows().begin(), lists().reminderRows().end());
        all.insert(all.end(), lists().todoRows().begin(), lists().todoRows().end());
        return all;
    }
};

TEST_F(MenuPanelDesktopTest, TrayClickOpensTypingAddsEscapeCloses) {
    installQtArtworkDecoder();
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

// A click on a done-box completes its reminder or ticks its to-do and nothing
// more: what is typed next goes to quick add, not to the box of the row that
// took the place of the one clicked (where "vg2 todo" and Return completed one
// more reminder, or skipped a daily reminder's next occurrence).
TEST_F(MenuPanelDesktopTest, AClickOnADoneBoxLeavesTheKeyboardInQuickAdd) {
    data.addReminder("water the plants", -600);
    const Reminder daily = data.addReminder("stretch", 1800, false, RepeatRule::daily);
    data.addReminder("call mum", 3600);
    data.addTodo("buy oat milk");
    MenuPanelView& view = openPanel();

    ASSERT_TRUE(pointAt(lists().reminderRows()[0]->checkbox()));
    run("xdotool click 1");
    ASSERT_TRUE(waitFor([&] { return reminderTitles().size() == 2; }));
    typeAndReturn("vg2 todo");
    ASSERT_TRUE(waitFor([&] { return todoTitles().size() == 2; }))
        << "what was typed never reached quick add; reminders left: " << ::testing::PrintToString(reminderTitles());
    ASSERT_TRUE(settled());
    EXPECT_THAT(todoTitles(), ElementsAre("buy oat milk", "vg2 todo"));
    EXPECT_THAT(reminderTitles(), ElementsAre("stretch", "call mum"));
    EXPECT_EQ(data.engine->upcoming().front().dueDate, daily.dueDate) << "an occurrence was skipped";
    EXPECT_TRUE(view.quickAddField()->hasFocus());

    // A to-do's box: ticked, and the Space typed next doesn't untick it.
    ASSERT_TRUE(pointAt(lists().todoRows()[0]->checkbox()));
    run("xdotool click 1");
    ASSERT_TRUE(waitFor([&] { return data.model.todos()->front().isDone; }));
    typeAndReturn("oat milk 2");
    ASSERT_TRUE(waitFor([&] { return todoTitles().size() == 3; })) << "what was typed never reached quick add";
    EXPECT_TRUE(data.model.todos()->front().isDone);
    EXPECT_TRUE(view.quickAddField()->hasFocus());
    EXPECT_FALSE(lists().todoRows()[0]->checkbox()->hasFocus());
}

// A double click is one click: its second press came down on the box of the
// row that moved up under the pointer and completed that reminder too.
TEST_F(MenuPanelDesktopTest, ADoubleClickOnADoneBoxCompletesOnlyItsReminder) {
    data.addReminder("water the plants", -600);
    data.addReminder("stretch", 1800);
    data.addReminder("call mum", 3600);
    openPanel();

    ASSERT_TRUE(pointAt(lists().reminderRows()[0]->checkbox()));
    run("xdotool click --repeat 2 --delay 60 1");
    ASSERT_TRUE(waitFor([&] { return reminderTitles().size() < 3; }));
    ASSERT_TRUE(settled());
    EXPECT_THAT(reminderTitles(), ElementsAre("stretch", "call mum"));
}

// Whatever changes the lists (a click, typing, the editor), the row under the
// still pointer shows the hover fill and controls, the others don't, and a
// click where its Delete shows deletes it.
TEST_F(MenuPanelDesktopTest, AfterEveryChangeOfTheListsTheRowUnderTheStillPointerIsTheHoveredOne) {
    data.addReminder("call mum", 3600);
    data.addReminder("pay rent", 7200);
    for (const char* title : {"one", "two", "three"}) data.addTodo(title);
    MenuPanelView& view = openPanel();

    // Clicks on one spot delete row after row as each moves up under the pointer.
    ASSERT_NE(pointAtDeleteOf(lists().todoRows()[0]), nullptr);
    run("xdotool click 1");
    ASSERT_TRUE(waitFor([&] { return todoTitles().size() == 2; }));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(onlyHovered("two")) << "hovered: " << ::testing::PrintToString(hoveredRows());
    run("xdotool click 1");
    ASSERT_TRUE(waitFor([&] { return todoTitles() == std::vector<std::string>{"three"}; }))
        << "the second click did nothing";

    // A reminder typed into quick add comes first, under the pointer resting on
    // the first row's Delete.
    ASSERT_NE(pointAtDeleteOf(lists().reminderRows()[0]), nullptr);
    typeAndReturn("tea in 5 minutes");
    ASSERT_TRUE(waitFor([&] { return reminderTitles().size() == 3; }));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(onlyHovered("tea")) << "hovered: " << ::testing::PrintToString(hoveredRows());
    run("xdotool click 1");
    ASSERT_TRUE(waitFor([&] {
        return reminderTitles() == std::vector<std::string>{"call mum", "pay rent"};
    })) << "the click did nothing";

    // Saving an edit brings the lists back under the pointer.
    lists().reminderRows()[0]->edit();
    ASSERT_TRUE(waitFor([&] { return view.isEditing() && view.editor()->titleField()->hasFocus(); }));
    typeAndReturn(" soon");
    ASSERT_TRUE(waitFor([&] { return !view.isEditing() && reminderTitles().front() == "call mum soon"; }));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(onlyHovered("call mum soon")) << "hovered: " << ::testing::PrintToString(hoveredRows());
    run("xdotool click 1");
    ASSERT_TRUE(waitFor([&] { return reminderTitles() == std::vector<std::string>{"pay rent"}; }))
        << "the click did nothing";
}

} // namespace
} // namespace bramlo

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
