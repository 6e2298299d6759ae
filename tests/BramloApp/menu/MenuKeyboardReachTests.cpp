// What the keyboard reaches in the panel, offscreen in an active window: a
// to-do moved one place with Alt+Up and Alt+Down or its menu, saved as a drag
// is and read at its new place; the editor's Save handing the keyboard back
// to the row it edited; "+" right after quick add in the Tab cycle, with
// no row's controls passed over by Tabs typed ahead.
#include "BramloApp/menu/DateTimeField.h"
#include "BramloApp/menu/MenuLists.h"
#include "BramloApp/menu/MenuPanelControls.h"
#include "BramloApp/menu/MenuPanelView.h"
#include "BramloApp/menu/ReminderEditorView.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "DesignSystem/BramloCheckbox.h"
#include "DesignSystem/BramloPillButton.h"
#include "MenuTestModel.h"
#include "TestSupport/RenderTestApp.h"
#include "TestSupport/Reminders.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bramlo {
namespace {

using ::testing::ElementsAre;
using testing::titles;

struct KeyboardReachTest : ::testing::Test {
    testing::MenuTestModel data;
    std::unique_ptr<MenuPanelView> view;

    // Builds the panel on data.model with the "dav" buddy, the playful personality, empty
    // callbacks and the test model's clock. It then shows the window, makes it active and waits
    // until it is, because the focus widget and the Tab and Alt keys these tests read act in the
    // active window.
    MenuPanelView& makeView() {
        testing::ensureRenderTestApp();
        installQtArtworkDecoder();
        view = std::make_unique<MenuPanelView>(data.model, BuddyRoster::registry().resolve(std::string_view("dav")),
                                               Personality::playful, MenuPanelView::Callbacks{}, data.clock());
        view->show();
        view->activateWindow();
        testing::processEventsUntil([this] { return view->isActiveWindow(); });
        return *view;
    }

    // Delivers pending deleteLater events at once, so rows an action has replaced are gone before
    // the next check reads the lists or the focus.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The order on screen, read from the lists' to-do rows as they stand now.
    std::vector<std::string> todoRowTitles() const {
        std::vector<std::string> out;
        for (const auto* row : view->lists()->todoRows()) out.push_back(row->todo().title);
        return out;
    }
    std::vector<std::string> storedTodoTitles() const { return titles(TodoList(data.store->allTodos()).items()); }

    // What has the keyboard, by its accessible name.
    static std::string focusedName() {
        // With no focus widget this returns "nothing"; otherwise it uses the accessible name, the
        // text a screen reader would speak for that control.
        QWidget* focused = QApplication::focusWidget();
        if (!focused) return "nothing";
        return QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name).toStdString();
    }

    // Where the row holding the keyboard stands in its list, as a reader is told.
    static int focusedRowPosition() {
        // A row control's accessible parent is its row. The row counts only when its role is
        // ListItem, and its index among its own parent's children is the position a reader hears.
        // For example, "one" in third place gives 2. The result is -1 when nothing has focus or
        // the control sits outside a row.
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        QAccessibleInterface* row = control ? control->parent() : nullptr;
        if (!row || row->role() != QAccessible::ListItem) return -1;
        return row->parent()->indexOfChild(row);
    }

    // Looks the row up by title on every call instead of keeping it, since actions that rebuild
    // the rows delete the old ones. It returns the first match, or nullptr when no row has that
    // title.
    TodoRow* todoRow(const std::string& title) const {
        for (TodoRow* row : view->lists()->todoRows())
            if (row->todo().title == title) return row;
        return nullptr;
    }
};

TEST_F(KeyboardReachTest, AltArrowsMoveATodoOnePlaceKeepingTheKeyboardOnIt) {
    for (const char* title : {"one", "two", "three", "four"}) data.addTodo(title);
    makeView();
    // The walk starts on "one"'s checkbox. The cases then depend on each other, because every key
    // goes to whatever the previous case left with the focus.
    todoRow("one")->checkbox()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focusedName(), "Mark one as done");
    // Each case holds the control to focus first (nullptr keeps the current one), the key pressed
    // with Alt, and the expected order, focused name and row position afterwards.
    struct Case {
        const char* focus; // the control given the keyboard first, if any
        Qt::Key key;
        std::vector<std::string> order;
        const char* focused;
        int position;
    };
    // Trace: Alt+Up at the top changes nothing (position 0). Two Alt+Downs take "one" to 1 and
    // then 2. From Delete, "one" goes to 3, and a second Alt+Down at the bottom leaves it there.
    // Due date Alt+Up brings it to 2, then 1, with the focus still on Due date. The checkbox
    // brings it back to 0. The control that had the keyboard keeps it through each move.
    const Case cases[] = {
        {nullptr, Qt::Key_Up, {"one", "two", "three", "four"}, "Mark one as done", 0},
        {nullptr, Qt::Key_Down, {"two", "one", "three", "four"}, "Mark one as done", 1},
        {nullptr, Qt::Key_Down, {"two", "three", "one", "four"}, "Mark one as done", 2},
        {"Delete", Qt::Key_Down, {"two", "three", "four", "one"}, "Delete one", 3},
        {"Delete", Qt::Key_Down, {"two", "three", "four", "one"}, "Delete one", 3},
        {"Due date", Qt::Key_Up, {"two", "three", "one", "four"}, "Due date one", 2},
        {nullptr, Qt::Key_Up, {"two", "one", "three", "four"}, "Due date one", 1},
        {"Mark one as done", Qt::Key_Up, {"one", "two", "three", "four"}, "Mark one as done", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focus ? c.focus : "box") + (c.key == Qt::Key_Up ? " Alt+Up" : " Alt+Down"));
        // The named control is looked for on the checkbox first and then among the hover buttons
        // by object name. Both come from the current "one" row, because the row held before the
        // last move may have been replaced.
        if (c.focus) {
            QWidget* box = todoRow("one")->checkbox();
            if (box->accessibleName() == QLatin1String(c.focus)) box->setFocus(Qt::TabFocusReason);
            for (QAbstractButton* button : todoRow("one")->hoverButtons())
                if (button->objectName() == QLatin1String(c.focus)) button->setFocus(Qt::TabFocusReason);
        }
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
        // Deleted rows go first, then the remaining events run, so the rebuilt rows and any focus
        // handed over later are settled before the checks.
        flushDeletes();
        QApplication::processEvents();
        EXPECT_EQ(todoRowTitles(), c.order);
        // The store must hold the same order as the screen, since a keyboard move is saved the way
        // a drop is.
        EXPECT_EQ(storedTodoTitles(), c.order) << "stored as a drop is";
        EXPECT_EQ(focusedName(), c.focused);
        EXPECT_EQ(focusedRowPosition(), c.position);
    }
    // Plain arrows and the model's other lists are left alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    flushDeletes();
    EXPECT_THAT(todoRowTitles(), ElementsAre("one", "two", "three", "four"));
}

TEST_F(KeyboardReachTest, TheTodosMenuMovesItAsTheKeysDo) {
    for (const char* title : {"one", "two", "three"}) data.addTodo(title);
    makeView();
    // Triggers every action whose text matches, then deletes the menu, because the test is left
    // holding what makeContextMenu returned.
    auto pick = [](QMenu* menu, const char* text) {
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String(text)) action->trigger();
        delete menu;
    };
    // Trace: "one" Move down gives two, one, three. Then "three" Move up gives two, three, one.
    pick(todoRow("one")->makeContextMenu(), "Move down");
    flushDeletes();
    EXPECT_THAT(storedTodoTitles(), ElementsAre("two", "one", "three"));
    pick(todoRow("three")->makeContextMenu(), "Move up");
    flushDeletes();
    EXPECT_THAT(storedTodoTitles(), ElementsAre("two", "three", "one"));
    EXPECT_THAT(todoRowTitles(), ElementsAre("two", "three", "one"));
}

TEST_F(KeyboardReachTest, SaveHandsTheKeyboardBackToTheRowItEdited) {
    data.addReminder("stretch", 1800);
    data.addReminder("call the bank", 3600);
    auto& v = makeView();
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* title;
        const char* focused;
    };
    // The edited case retitles row 1, "call the bank", and the keyboard must land on the row under
    // its new title. A new reminder has no row until Save, after which the keyboard goes to the
    // row Save made.
    const Case cases[] = {
        {"an edited row", [&] { v.lists()->reminderRows()[1]->edit(); }, "call the bank soon",
         "Mark call the bank soon as done"},
        {"a new reminder", [&] { v.newReminder(); }, "water plants", "Mark water plants as done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_TRUE(v.isEditing());
        // Return in the title field saves the editor, and the editor must be closed before the
        // focus is read.
        v.editor()->titleField()->setText(QString::fromUtf8(c.title));
        QTest::keyClick(v.editor()->titleField(), Qt::Key_Return);
        flushDeletes();
        ASSERT_FALSE(v.isEditing());
        EXPECT_EQ(focusedName(), c.focused);
    }
    // Cancel as Save: back to the row it edited; a new reminder has none, and
    // the keyboard goes to quick add, where the panel began.
    v.lists()->reminderRows()[0]->edit();
    v.editor()->cancelButton()->click();
    EXPECT_EQ(focusedName(), "Mark stretch as done");
    v.newReminder();
    v.editor()->cancelButton()->click();
    EXPECT_EQ(QApplication::focusWidget(), v.quickAddField());
}

// "This year" is the panel's, whatever the machine's date: 2025 here.
TEST_F(KeyboardReachTest, TheEditorsDateShowsItsYearByThePanelsClock) {
    // The panel's clock is set to 2 June 2025. "stretch" falls 30 minutes later, the same year.
    // The other reminder is 320 days on, which is in 2026.
    data.now = testing::utc(2025, 6, 2, 10, 0);
    data.addReminder("stretch", 1800);
    data.addReminder("renew the insurance", 320 * 86400.0);
    auto& v = makeView();
    // The pairs are (row index, whether the year 2026 shows). The panel's own year, 2025, must
    // never show, whatever the machine's date.
    const std::pair<std::size_t, bool> cases[] = {{0, false}, {1, true}};
    for (const auto& [row, showsYear] : cases) {
        SCOPED_TRACE(row);
        v.lists()->reminderRows()[row]->edit();
        const QString shown = v.editor()->dateField()->text();
        EXPECT_EQ(shown.contains(QStringLiteral("2026")), showsYear) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("2025"))) << shown.toStdString();
        // Cancel and flush before the next edit, so the editor from this round is gone first.
        v.editor()->cancelButton()->click();
        flushDeletes();
    }
}

TEST_F(KeyboardReachTest, NewReminderComesRightAfterQuickAddInTheTabCycle) {
    data.addTodo("buy oat milk");
    auto& v = makeView();
    // Quick add has the keyboard. The expected stops are "+", then each of the row's three
    // controls, then the footer, and back round to quick add.
    v.quickAddField()->setFocus(Qt::TabFocusReason);
    const char* const forwards[] = {"New reminder",
                                    "Mark buy oat milk as done",
                                    "Due date buy oat milk",
                                    "Delete buy oat milk",
                                    "Settings",
                                    "More buddies",
                                    "Quit",
                                    "Quick add"};
    // Typed ahead, with no turn of the event loop between the keys: a row's
    // controls are there for the next Tab as soon as the row has the keyboard.
    for (const char* name : forwards) {
        // No processEvents runs between keys. Each Tab must find the next row control already
        // there, so the typed-ahead keys reach every control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focusedName(), name);
    }
    // Shift+Tab from quick add goes back round to the last footer control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), "Quit");
}

// Every Tab and Shift+Tab stop of a panel whose lists scroll, entered with
// the lists scrolled to either end: whatever has the keyboard shows inside
// the lists' viewport, coming from "+", from the footer or from a row.
TEST_F(KeyboardReachTest, EveryStopInScrolledListsComesIntoView) {
    // There are 8 reminders due 30, 60 … 240 minutes on, and 8 to-dos, so 16 rows in all.
    for (int i = 0; i < 8; ++i) data.addReminder("reminder " + std::to_string(i), 1800.0 * (i + 1));
    for (int i = 0; i < 8; ++i) data.addTodo("todo " + std::to_string(i));
    auto& v = makeView();
    // At 420 px the lists must overflow. The assertion stops the walk from passing trivially when
    // they don't.
    v.fitHeight(420);
    MenuLists* lists = v.lists();
    ASSERT_GT(lists->verticalScrollBar()->maximum(), 0) << "the lists must scroll for this walk";
    QWidget* viewport = lists->viewport();
    // Each walk starts with the lists at one end: offset 0, or the scroll bar's maximum.
    const std::pair<const char*, int> starts[] = {{"top", 0}, {"bottom", lists->verticalScrollBar()->maximum()}};
    const std::pair<const char*, Qt::KeyboardModifiers> directions[] = {{"Tab", Qt::NoModifier},
                                                                        {"Shift+Tab", Qt::ShiftModifier}};
    for (const auto& [end, scrolledTo] : starts) {
        for (const auto& [keys, modifiers] : directions) {
            v.quickAddField()->setFocus(Qt::OtherFocusReason);
            int stops = 0;
            int inLists = 0;
            do {
                // The scroll position is reset before every key, so each stop is entered from that
                // far end and the panel itself has to bring it into view.
                lists->verticalScrollBar()->setValue(scrolledTo);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
                QCoreApplication::processEvents();
                QWidget* focused = QApplication::focusWidget();
                ASSERT_NE(focused, nullptr);
                // Only controls inside the lists' content widget are checked. The rectangle of
                // each one, mapped into the viewport, must lie wholly inside it.
                if (lists->widget()->isAncestorOf(focused)) {
                    ++inLists;
                    const QRect shown(focused->mapTo(viewport, QPoint(0, 0)), focused->size());
                    EXPECT_TRUE(viewport->rect().contains(shown))
                        << keys << " with the lists at the " << end << ": " << focusedName() << " at y " << shown.y()
                        << " of a " << viewport->height() << " px viewport";
                }
            } while (QApplication::focusWidget() != v.quickAddField() && ++stops < 200);
            // 16 rows × 3 controls (checkbox, Snooze or Due date, Delete) gives 48 stops inside
            // the lists for each walk.
            EXPECT_EQ(inLists, 16 * 3) << keys << " from the " << end << ": every row's three controls";
        }
    }
}

// What has the keyboard on the way through each action that rebuilds the
// rows or swaps the editor in or out: the one place where it ends, and no
// other control in between (a screen reader announces each).
TEST_F(KeyboardReachTest, RebuildingActionsTakeTheKeyboardStraightToWhereItEnds) {
    // A negative offset puts "late" 10 minutes in the past, so it starts in the overdue list. The
    // others are upcoming.
    data.addReminder("late", -600);
    data.addReminder("stretch", 1800);
    data.addReminder("call the bank", 3600);
    data.addReminder("pay rent", 7200);
    for (const char* title : {"one", "two", "three"}) data.addTodo(title);
    auto& v = makeView();
    // Setting hovering makes the row show its hover buttons. The button is matched by object name,
    // with nullptr when none matches.
    auto button = [this](ListRow* row, const char* name) -> QWidget* {
        row->setHovering(true);
        for (QAbstractButton* b : row->hoverButtons())
            if (b->objectName() == QLatin1String(name)) return b;
        return nullptr;
    };
    // Returns a step that sends the key to whatever has focus when the step runs, not when it was
    // made.
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m] { QTest::keyClick(QApplication::focusWidget(), k, m); };
    };
    // Sends the key to the open pop-up menu. The ASSERT ends only this lambda when no menu is
    // open.
    auto inMenu = [](Qt::Key k) {
        return [k] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QTest::keyClick(menu, k);
        };
    };
    auto openMenuBy = [](Qt::Key k) { return [k] { QTest::keyClick(QApplication::focusWidget(), k); }; };
    struct Case {
        const char* name;
        // start returns the control to focus. It returns nullptr when it has already placed the
        // focus or opened a menu itself, as the snooze, menu and due-date cases do.
        std::function<QWidget*()> start; // gives the keyboard to where the action starts, and opens what it needs
        std::function<void()> act;
        const char* ends;
    };
    const Case cases[] = {
        // It leaves the overdue list a moment before it joins the upcoming one.
        {"snoozing an overdue reminder",
         [&] {
             button(v.lists()->reminderRows()[0], "Snooze")->setFocus(Qt::TabFocusReason);
             openMenuBy(Qt::Key_Space)();
             return nullptr;
         },
         inMenu(Qt::Key_Return), "Snooze late"},
        {"Alt+Down on a to-do", [&] { return todoRow("one")->checkbox(); }, key(Qt::Key_Down, Qt::AltModifier),
         "Mark one as done"},
        {"Alt+Up from its Delete", [&] { return button(todoRow("one"), "Delete"); }, key(Qt::Key_Up, Qt::AltModifier),
         "Delete one"},
        {"Move down from its menu",
         [&] {
             QWidget* box = todoRow("one")->checkbox();
             box->setFocus(Qt::TabFocusReason);
             // Shift+F10 opens the row's context menu from the keyboard. The act step then
             // highlights "Move down" and presses Return.
             QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
             return nullptr;
         },
         [] {
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_NE(menu, nullptr);
             for (QAction* action : menu->actions())
                 if (action->text() == QLatin1String("Move down")) menu->setActiveAction(action);
             QTest::keyClick(menu, Qt::Key_Return);
         },
         "Mark one as done"},
        {"ticking a to-do", [&] { return todoRow("two")->checkbox(); }, key(Qt::Key_Space), "Mark two as not done"},
        {"choosing a due date",
         [&] {
             QWidget* dueDate = button(todoRow("three"), "Due date");
             dueDate->setFocus(Qt::TabFocusReason);
             openMenuBy(Qt::Key_Space)();
             return nullptr;
         },
         inMenu(Qt::Key_Return), "Due date three"},
        {"deleting a row", [&] { return button(v.lists()->reminderRows()[2], "Delete"); }, key(Qt::Key_Space),
         "Mark pay rent as done"},
        {"opening the editor", [&] { return v.lists()->reminderRows()[2]->checkbox(); },
         [&] { v.lists()->reminderRows()[2]->edit(); }, "Title"},
        {"Save", [&] { return v.editor()->titleField(); }, key(Qt::Key_Return), "Mark pay rent as done"},
        {"Cancel",
         [&] {
             v.lists()->reminderRows()[0]->edit();
             return v.editor()->cancelButton();
         },
         key(Qt::Key_Space), "Mark late as done"},
        {"Delete in the editor",
         [&] {
             v.lists()->reminderRows()[0]->edit();
             return v.editor()->deleteButton();
         },
         key(Qt::Key_Space), "Quick add"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setup's own focus changes and deletions are flushed before watching starts, so only
        // the action's stops are recorded.
        if (QWidget* start = c.start()) start->setFocus(Qt::TabFocusReason);
        flushDeletes();
        QCoreApplication::processEvents();
        std::vector<std::string> path;
        // Records the name of every widget that gains the keyboard while the action runs and
        // settles. "nothing" stands for focus lost altogether.
        const QMetaObject::Connection watching =
            QObject::connect(qApp, &QApplication::focusChanged, [&path](QWidget*, QWidget* now) {
                path.push_back(now ? QAccessible::queryAccessibleInterface(now)->text(QAccessible::Name).toStdString()
                                   : "nothing");
            });
        c.act();
        flushDeletes();
        QCoreApplication::processEvents();
        QObject::disconnect(watching);
        EXPECT_EQ(focusedName(), c.ends);
        // The action must move the keyboard at least once. Every stop on the way must be the final
        // control, because each intermediate stop would be announced.
        ASSERT_FALSE(path.empty());
        for (const std::string& stop : path) EXPECT_EQ(stop, c.ends) << "a stop on the way";
    }
}

} // namespace
} // namespace bramlo
