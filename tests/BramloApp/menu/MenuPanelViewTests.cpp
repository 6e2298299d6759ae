// The panel view against a real AppModel on an in-memory store, offscreen.
#include "BramloApp/menu/MenuPanelView.h"

#include "BramloApp/menu/MenuLists.h"
#include "BramloApp/menu/MenuPanelControls.h"
#include "BramloApp/menu/ReminderEditorView.h"
#include "BuddyRender/BuddyCanvas.h"
#include "DesignSystem/BramloCheckbox.h"
#include "AppCore/ReminderFormat.h"
#include "DesignSystem/BramloChip.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/BramloSectionHeader.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "MenuTestModel.h"
#include "TestSupport/RenderTestApp.h"
#include "TestSupport/Reminders.h"
#include "TestSupport/StorageStates.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace bramlo {
namespace {

using ::testing::ElementsAre;
using testing::titles;

// Each test builds its own in-memory model, and the view is created only when makeView runs, after
// the test has filled the data.
struct MenuPanelViewTest : ::testing::Test {
    testing::MenuTestModel data;
    // Counts calls to the view's fourth callback, the one the panel uses to refit its window.
    int resizes = 0;
    SharedBuddyCharacter dav = BuddyRoster::registry().resolve(std::string_view("dav"));
    std::unique_ptr<MenuPanelView> view;

    // The render test app and the artwork decoder are set up before the view is constructed and
    // shown.
    MenuPanelView& makeView() {
        testing::ensureRenderTestApp();
        installQtArtworkDecoder();
        view = std::make_unique<MenuPanelView>(data.model, dav, Personality::playful,
                                               MenuPanelView::Callbacks{{}, {}, {}, [this] { ++resizes; }},
                                               data.clock());
        view->show();
        return *view;
    }

    // Delivers pending deferred deletions, so that widgets queued for deletion after an action are
    // gone before the rows are read.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::vector<std::string> reminderRowTitles() const {
        std::vector<std::string> out;
        for (const auto* row : view->lists()->reminderRows()) out.push_back(row->reminder().title);
        return out;
    }
    std::vector<std::string> todoRowTitles() const {
        std::vector<std::string> out;
        for (const auto* row : view->lists()->todoRows()) out.push_back(row->todo().title);
        return out;
    }
};

// 144 is the listHeight of two empty sections: 42 + 36 + 66.
TEST_F(MenuPanelViewTest, EmptyListsShowBothEmptyRowsAt144Pixels) {
    auto& v = makeView();
    ASSERT_EQ(v.lists()->emptyRows().size(), 2u);
    EXPECT_EQ(v.lists()->emptyRows()[0]->text(),
              QString::fromUtf8("No reminders yet. Try \u201cstretch in 30 minutes\u201d."));
    EXPECT_EQ(v.lists()->emptyRows()[1]->text(), QString::fromUtf8("Nothing to do. Enjoy it \U0001F33F"));
    EXPECT_EQ(v.lists()->height(), 144);
    EXPECT_EQ(v.summaryText(), "All clear");
    EXPECT_EQ(v.greetingText(), "Good morning");
    EXPECT_EQ(v.width(), 352);
    EXPECT_EQ(v.objectName(), "BramloMenuPanel");
}

// One overdue reminder and 12 upcoming ones give 9 rows: the overdue one first, then "soon 0"
// through "soon 7". The header still counts all 13. The height would be 9 × 42 + 36 + 66 = 480,
// which the 420 cap cuts down.
TEST_F(MenuPanelViewTest, OverdueFirstThenTheFirstEightUpcomingWithAllCounted) {
    data.addReminder("late", -600, true);
    for (int i = 0; i < 12; ++i) data.addReminder("soon " + std::to_string(i), 600.0 * (i + 1));
    auto& v = makeView();
    ASSERT_EQ(v.lists()->reminderRows().size(), 9u);
    EXPECT_TRUE(v.lists()->reminderRows()[0]->isOverdue());
    EXPECT_EQ(v.lists()->reminderRows()[0]->reminder().title, "late");
    EXPECT_FALSE(v.lists()->reminderRows()[1]->isOverdue());
    EXPECT_EQ(v.lists()->reminderRows()[8]->reminder().title, "soon 7");
    EXPECT_EQ(v.lists()->remindersHeader()->count(), 13);
    EXPECT_EQ(v.lists()->height(), std::min(420, 9 * 42 + 36 + 66));
    EXPECT_EQ(v.summaryText(), QString::fromUtf8("1 waiting \u00B7 1 overdue"));
}

// The reminder was due 720 s ago, which is "12 min late". The accessible summary puts priority
// first and the repeat rule last.
TEST_F(MenuPanelViewTest, RowsShowPriorityRepeatAndLatenessInTheirColours) {
    const auto late = data.addReminder("call mum", -720, true, RepeatRule::daily);
    data.addReminder("stretch", 1800);
    auto& v = makeView();
    const auto* overdue = v.lists()->reminderRows()[0];
    EXPECT_EQ(overdue->whenText(), "12 min late");
    EXPECT_FALSE(overdue->checkbox()->isOn());
    EXPECT_EQ(overdue->accessibleSummary(), "High priority, call mum, 12 min late, Every day");
    EXPECT_EQ(v.lists()->reminderRows()[1]->accessibleSummary(), "stretch, in 30 min");
    // The checkbox completes through the model; the daily reminder moves on to tomorrow.
    QTest::mouseClick(const_cast<BramloCheckbox*>(overdue->checkbox()), Qt::LeftButton);
    flushDeletes();
    // Completing the daily reminder moves it past "stretch", which is due in 30 minutes, so it now
    // sorts second.
    EXPECT_THAT(reminderRowTitles(), ElementsAre("stretch", "call mum"));
    EXPECT_GT(data.engine->upcoming().back().dueDate, data.now);
    (void)late;
}

// Hover controls are created when the pointer enters a row and removed when it leaves, so they
// exist only while the row is hovered.
TEST_F(MenuPanelViewTest, HoverControlsExistOnlyWhileThePointerIsOverARow) {
    data.addReminder("stretch", 1800);
    data.addTodo("buy oat milk");
    auto& v = makeView();
    ReminderRow* row = v.lists()->reminderRows()[0];
    EXPECT_EQ(row->hoverControls(), nullptr);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    ASSERT_NE(row->hoverControls(), nullptr);
    EXPECT_NE(row->hoverControls()->findChild<IconButton*>("Snooze"), nullptr);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_EQ(row->hoverControls(), nullptr);

    // The same Enter event opens the to-do's controls, and its Delete button removes the row and
    // the stored item.
    TodoRow* todo = v.lists()->todoRows()[0];
    QApplication::sendEvent(todo, &enter);
    auto* trash = todo->hoverControls()->findChild<IconButton*>("Delete");
    ASSERT_NE(trash, nullptr);
    trash->click();
    flushDeletes();
    EXPECT_TRUE(v.lists()->todoRows().empty());
    EXPECT_TRUE(data.store->allTodos().empty());
}

// "file taxes" was due a day ago, which gives it a due-date chip and the "No due date" entry that
// the undated first to-do lacks.
TEST_F(MenuPanelViewTest, MenusOfferWhatThePartsOfTheRowAllow) {
    const auto reminder = data.addReminder("stretch", 1800);
    const auto plain = data.addTodo("buy oat milk");
    data.addTodo("file taxes", data.now - 86400);
    auto& v = makeView();
    auto actionTexts = [](QMenu* menu) {
        QStringList texts;
        for (QAction* action : menu->actions()) texts << (action->isSeparator() ? QString("--") : action->text());
        delete menu;
        return texts;
    };
    // Each menu is deleted once its texts are read.
    EXPECT_EQ(actionTexts(v.lists()->reminderRows()[0]->makeContextMenu()),
              (QStringList{QString::fromUtf8("Edit\u2026"), "Done", "Snooze", "--", "Delete"}));
    // The to-dos' menus move a row only where it can go.
    EXPECT_EQ(actionTexts(v.lists()->todoRows()[0]->makeContextMenu()),
              (QStringList{"Mark as done", "--", "Move down", "--", "Delete"}));
    // The first to-do can only move down and the second only up.
    EXPECT_EQ(actionTexts(v.lists()->todoRows()[1]->makeContextMenu()),
              (QStringList{"Mark as done", "--", "Move up", "--", "Delete"}));
    EXPECT_EQ(actionTexts(v.lists()->todoRows()[0]->makeDueDateMenu()), (QStringList{"Today", "Tomorrow", "Next week"}))
        << "no due date, no \"No due date\"";
    EXPECT_EQ(actionTexts(v.lists()->todoRows()[1]->makeDueDateMenu()),
              (QStringList{"Today", "Tomorrow", "Next week", "--", "No due date"}));
    EXPECT_EQ(v.lists()->todoRows()[1]->chipText(), "Yesterday");
    EXPECT_TRUE(v.lists()->todoRows()[1]->chipIsOverdue());

    // Snoozing from the context menu reaches the model.
    QMenu* menu = v.lists()->reminderRows()[0]->makeContextMenu();
    // The snooze submenu hangs on the third action. Its second entry snoozes for 900 s.
    QMenu* snooze = menu->actions()[2]->menu();
    ASSERT_NE(snooze, nullptr);
    EXPECT_EQ(snooze->actions()[3]->text(), "Tomorrow");
    snooze->actions()[1]->trigger();
    delete menu;
    EXPECT_EQ(data.engine->upcoming().front().snoozedUntil, data.now + 900.0);
    (void)reminder;
    (void)plain;
}

// The first change to the text costs one refit, even when the text is blank and shows no preview.
// Submitting blank text adds nothing and leaves the field as it was.
TEST_F(MenuPanelViewTest, QuickAddPreviewsAndAddsAndKeepsBlankText) {
    auto& v = makeView();
    QLineEdit* field = v.quickAddField();
    EXPECT_EQ(field->objectName(), "BramloQuickAddField");
    EXPECT_EQ(field->placeholderText(), QString::fromUtf8("Add a reminder or to-do\u2026"));

    field->setText("   ");
    EXPECT_FALSE(v.isPreviewShown());
    EXPECT_EQ(resizes, 1) << "the first character";
    v.submitQuickAdd();
    EXPECT_EQ(field->text(), "   ");

    field->setText("stretch every day at 8am");
    ASSERT_TRUE(v.isPreviewShown());
    std::vector<QString> chips;
    for (auto* chip : v.previewChips()) chips.push_back(chip->text());
    EXPECT_THAT(chips, ElementsAre(QString::fromUtf8("Reminder \u00B7 Tomorrow 8:00\u202FAM"), "Every day", "High"));
    // Showing the chips on the same line adds no refit.
    EXPECT_EQ(resizes, 1);

    v.submitQuickAdd();
    flushDeletes();
    EXPECT_EQ(field->text(), "");
    // Clearing the field after a successful add refits once more.
    EXPECT_EQ(resizes, 2) << "the clearing";
    EXPECT_THAT(reminderRowTitles(), ElementsAre("stretch"));

    // Text with no time becomes a to-do and goes to the to-do list.
    field->setText("buy oat milk");
    v.submitQuickAdd();
    flushDeletes();
    EXPECT_THAT(todoRowTitles(), ElementsAre("buy oat milk"));
    EXPECT_EQ(v.summaryText(), "1 waiting");
}

// With nothing overdue the portrait uses a fixed smile of 0.25 and 0.8. Adding an overdue reminder
// after the view exists switches it to the character's own idle pose, so the view follows model
// changes.
TEST_F(MenuPanelViewTest, ThePortraitSmilesOnlyWhileNothingIsOverdue) {
    auto& v = makeView();
    EXPECT_EQ(v.portrait()->pose().eyeSmile, 0.25);
    EXPECT_EQ(v.portrait()->pose().mouthSmile, 0.8);
    EXPECT_EQ(v.portrait()->size(), QSize(40, 50));
    data.addReminder("late", -60);
    const BuddyPose own = dav->targetPose(BuddyState::idle, 0,
                                          PoseContext{Personality::playful, BuddyStage::portrait(), false, 1});
    EXPECT_EQ(v.portrait()->pose().eyeSmile, own.eyeSmile);
    EXPECT_EQ(v.portrait()->pose().mouthSmile, own.mouthSmile);
}

// A new reminder opens the editor with no Delete button and with Save disabled. Typing spaces and
// a tab keeps Save disabled, and Return then does nothing. A padded title enables Save, and Return
// saves it trimmed, with no note.
TEST_F(MenuPanelViewTest, TheEditorCreatesSavesDeletesAndCancels) {
    auto& v = makeView();
    v.newReminderButton()->click();
    ASSERT_TRUE(v.isEditing());
    EXPECT_EQ(resizes, 1);
    ReminderEditorView* editor = v.editor();
    EXPECT_EQ(editor->deleteButton(), nullptr);
    EXPECT_TRUE(editor->draft().isHighPriority);
    EXPECT_EQ(editor->draft().date, testing::utc(2026, 3, 6, 11, 15));
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    QTest::keyClicks(editor->titleField(), " \t ");
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    QTest::keyClick(editor->titleField(), Qt::Key_Return);
    EXPECT_TRUE(v.isEditing()) << "Return does nothing while Save is disabled";
    editor->titleField()->setText("  water plants ");
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    QTest::keyClick(editor->titleField(), Qt::Key_Return);
    EXPECT_FALSE(v.isEditing());
    EXPECT_EQ(resizes, 2);
    flushDeletes();
    ASSERT_THAT(reminderRowTitles(), ElementsAre("water plants"));
    const Reminder saved = data.engine->upcoming().front();
    EXPECT_TRUE(saved.isHighPriority);
    EXPECT_EQ(saved.note, std::nullopt);
    EXPECT_EQ(saved.dueDate, testing::utc(2026, 3, 6, 11, 15));

    // Double-click edits; Cancel stores nothing; Delete removes.
    QTest::mouseDClick(v.lists()->reminderRows()[0], Qt::LeftButton);
    ASSERT_TRUE(v.isEditing());
    EXPECT_EQ(v.editor()->titleField()->text(), "water plants");
    v.editor()->titleField()->setText("changed");
    v.editor()->cancelButton()->click();
    EXPECT_FALSE(v.isEditing());
    EXPECT_EQ(data.engine->upcoming().front().title, "water plants");
    flushDeletes();

    auto* row = v.lists()->reminderRows()[0];
    // The row's accessible actions include Edit. An editor opened on an existing reminder offers
    // Delete, which removes it from the engine.
    auto* accessible = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    EXPECT_EQ(accessible->actionInterface()->actionNames(), (QStringList{"Edit", "Snooze", "Delete"}));
    accessible->actionInterface()->doAction("Edit");
    ASSERT_TRUE(v.isEditing());
    ASSERT_NE(v.editor()->deleteButton(), nullptr);
    v.editor()->deleteButton()->click();
    EXPECT_FALSE(v.isEditing());
    EXPECT_TRUE(data.engine->reminders().empty());
}

// Calling save directly with a line-break-only title follows the same keep-editing rule as the
// draft test.
TEST_F(MenuPanelViewTest, LineBreaksOnlyKeepTheEditorOpenAndStoreNothing) {
    auto& v = makeView();
    v.newReminder();
    auto draft = v.editor()->draft();
    draft.title = "\n\n";
    v.save(draft);
    EXPECT_TRUE(v.isEditing());
    EXPECT_TRUE(data.engine->reminders().empty());
}

// The reminder is overdue and then snoozed for an hour, so the editor shows now + 3600. Saving
// stores that time as the due date and drops the snooze.
TEST_F(MenuPanelViewTest, EditingASnoozedReminderShowsItsSnoozeTime) {
    const auto reminder = data.addReminder("stretch", -600);
    data.model.snooze(reminder.id, SnoozeOption::oneHour);
    auto& v = makeView();
    v.lists()->reminderRows()[0]->edit();
    EXPECT_EQ(v.editor()->draft().date, data.now + 3600.0);
    v.editor()->save();
    flushDeletes();
    const Reminder saved = data.engine->upcoming().front();
    EXPECT_EQ(saved.dueDate, data.now + 3600.0);
    EXPECT_EQ(saved.snoozedUntil, std::nullopt);
}

// Each event goes to the pressed row, with its position mapped from global coordinates. The first
// small move starts the drag and the second ends three quarters down "three", which drops "one"
// before "four". The new order has to reach the store as well as the rows.
TEST_F(MenuPanelViewTest, DraggingATodoRowMovesItThroughTheModel) {
    for (const char* title : {"one", "two", "three", "four"}) data.addTodo(title);
    auto& v = makeView();
    v.resize(v.sizeHint());
    QApplication::processEvents();
    auto rows = v.lists()->todoRows();
    TodoRow* first = rows[0];
    const QPoint start = first->mapToGlobal(first->rect().center());
    // Below the middle of "three": lands before "four".
    const QPoint end = rows[2]->mapToGlobal(QPoint(20, rows[2]->height() * 3 / 4));
    auto send = [](QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, target->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(first, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(first, QEvent::MouseMove, start + QPoint(0, 12), Qt::LeftButton);
    send(first, QEvent::MouseMove, end, Qt::LeftButton);
    send(first, QEvent::MouseButtonRelease, end, Qt::NoButton);
    flushDeletes();
    EXPECT_THAT(todoRowTitles(), ElementsAre("two", "three", "one", "four"));
    EXPECT_THAT(titles(TodoList(data.store->allTodos()).items()), ElementsAre("two", "three", "one", "four"));
}

// Every section's rows are the items of a list named after it; the row's
// buttons say which row they act on, and no element's description (a tooltip,
// to Qt) repeats what its name already says.
TEST_F(MenuPanelViewTest, RowsReadAsItemsOfTheirSectionsListAndNoDescriptionRepeatsItsName) {
    // The last error makes a footer exist, and hovering the second reminder creates its controls,
    // so both are part of the accessibility tree.
    data.addReminder("stretch", 1800);
    data.addReminder("call mum", 3600);
    data.addTodo("buy oat milk");
    data.model.setLastError("Couldn't save: disk full");
    auto& v = makeView();
    ListRow* hovered = v.lists()->reminderRows()[1];
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(hovered, &enter);

    // Each section's rows are paired with the accessible name their parent list must have.
    const std::vector<std::pair<std::vector<ListRow*>, QString>> sections{
        {{v.lists()->reminderRows().begin(), v.lists()->reminderRows().end()}, "Reminders"},
        {{v.lists()->todoRows().begin(), v.lists()->todoRows().end()}, "Todos"},
    };
    for (const auto& [rows, name] : sections) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QAccessibleInterface* row = QAccessible::queryAccessibleInterface(rows[i]);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->role(), QAccessible::ListItem);
            QAccessibleInterface* list = row->parent();
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->role(), QAccessible::List);
            EXPECT_EQ(list->text(QAccessible::Name), name);
            EXPECT_EQ(list->childCount(), int(rows.size()));
            // A row's index among the list's children must match its place in the section.
            EXPECT_EQ(list->indexOfChild(row), int(i));
        }
    }
    // The hovered row's control names each include the row's title.
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(hovered);
    QStringList controls;
    for (int i = 0; i < row->childCount(); ++i) controls << row->child(i)->text(QAccessible::Name);
    EXPECT_EQ(controls, (QStringList{"Mark call mum as done", "Snooze call mum", "Delete call mum"}));
    EXPECT_EQ(row->child(2)->parent()->object(), hovered);

    // Walks the whole accessibility tree from the panel down, checking that no description is
    // contained in its own name.
    std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
        const QString name = node->text(QAccessible::Name);
        const QString description = node->text(QAccessible::Description);
        EXPECT_TRUE(description.isEmpty() || !name.contains(description)) << name.toStdString();
        for (int i = 0; i < node->childCount(); ++i) visit(node->child(i));
    };
    visit(QAccessible::queryAccessibleInterface(&v));
}

// Every state of the storage, entered while the panel shows as a store
// reports it, on every part that would otherwise say all is well: the
// header's summary (and what a screen reader hears of it), both lists' empty
// rows and the buddy's smile; and the footer, whose words are all there to
// read inside the panel at its one width, however many lines they take.
TEST_F(MenuPanelViewTest, EveryStorageStateShowsInTheHeaderTheEmptyRowsAndTheWholeFooter) {
    // What the panel should show for one storage state: the summary, both empty-row texts, whether
    // the portrait smiles and whether headers show a count.
    struct Expected {
        const char* summary;
        const char* remindersRow;
        const char* todosRow;
        bool smiles;
        bool counts;
    };
    const Expected asUsual{"All clear", "No reminders yet. Try \u201cstretch in 30 minutes\u201d.",
                           "Nothing to do. Enjoy it \U0001F33F", true, true};
    // Kept and unsaved data look as usual. Only an unavailable store changes the texts and drops
    // both the smile and the counts.
    auto expected = [&](StorageState state) {
        switch (state) {
        case StorageState::kept:
        case StorageState::unsaved: return asUsual;
        case StorageState::unavailable:
            return Expected{"Couldn't read your reminders", "Your reminders couldn't be read.",
                            "Your to-dos couldn't be read.", false, false};
        }
        return Expected{};
    };
    const BuddyPose own = dav->targetPose(BuddyState::idle, 0,
                                          PoseContext{Personality::playful, BuddyStage::portrait(), false, 1});
    testing::ensureRenderTestApp();
    installQtArtworkDecoder();
    // Every StorageState is checked on its own fresh model and view, so no state carries over to
    // the next.
    for (const StorageState state : allCases<StorageState>) {
        SCOPED_TRACE(testing::nameOf(state));
        testing::MenuTestModel fresh;
        int refits = 0;
        MenuPanelView v(fresh.model, dav, Personality::playful, MenuPanelView::Callbacks{{}, {}, {}, [&] { ++refits; }},
                        fresh.clock());
        v.show();
        // The state is entered after the view is shown, so the view has to react to the change.
        const auto held = testing::enterStorageState(fresh.model, state);
        const Expected e = expected(state);
        EXPECT_EQ(v.summaryText(), QString::fromUtf8(e.summary));
        EXPECT_TRUE(v.headerTexts()->accessibleName().endsWith(QStringLiteral(", ") + QString::fromUtf8(e.summary)))
            << v.headerTexts()->accessibleName().toStdString();
        ASSERT_EQ(v.lists()->emptyRows().size(), 2u);
        EXPECT_EQ(v.lists()->emptyRows()[0]->text(), QString::fromUtf8(e.remindersRow));
        EXPECT_EQ(v.lists()->emptyRows()[1]->text(), QString::fromUtf8(e.todosRow));
        EXPECT_EQ(v.portrait()->pose().mouthSmile, e.smiles ? 0.8 : own.mouthSmile);
        // A "0" beside a section's name says it is empty as plainly as its hint would.
        const std::optional<long long> zero = e.counts ? std::optional<long long>(0) : std::nullopt;
        EXPECT_EQ(v.lists()->remindersHeader()->count(), zero);
        EXPECT_EQ(v.lists()->todosHeader()->count(), zero);

        const std::optional<std::string> footer = testing::footerText(state);
        EXPECT_EQ(v.errorText().has_value(), footer.has_value());
        // The view refits only in states that show a footer.
        EXPECT_EQ(refits > 0, footer.has_value()) << "the footer's lines count in the panel's height";
        if (!footer) continue;
        EXPECT_EQ(v.errorText(), QString::fromStdString(*footer));
        // At the size the panel's window gives it.
        v.resize(v.sizeHint());
        v.layout()->activate();
        PanelText* note = nullptr;
        // Picks the visible text widget showing exactly the footer's words.
        for (PanelText* text : v.findChildren<PanelText*>())
            if (text->text() == QString::fromStdString(*footer) && text->isVisible()) note = text;
        ASSERT_NE(note, nullptr);
        const QRect inPanel(note->mapTo(&v, QPoint(0, 0)), note->size());
        EXPECT_TRUE(v.rect().contains(inPanel)) << "the footer's words go past the panel's edge";
        ASSERT_GT(note->width(), 0);
        // At the least the lines its width holds of the text's whole length.
        const QFontMetricsF metrics(note->font());
        // Lines needed are the text's width divided by the label's width, rounded up. For example,
        // 700 px of text in a 300 px label needs 3 lines. The label's height, with one pixel
        // allowed for rounding, must fit that many line heights.
        const double lines = std::ceil(metrics.horizontalAdvance(note->text()) / note->width());
        EXPECT_GE(lines, 2) << "the case no longer needs more than one line";
        EXPECT_GE(note->height() + 1, lines * metrics.height()) << "cut to fewer lines than its words take";
    }
}

// The footer has no error text until the model gets one. The three footer buttons are identified
// by their tooltips.
TEST_F(MenuPanelViewTest, TheFooterShowsTheLastError) {
    auto& v = makeView();
    EXPECT_EQ(v.errorText(), std::nullopt);
    data.model.setLastError("Couldn't save: disk full");
    EXPECT_EQ(v.errorText(), "Couldn't save: disk full");
    std::vector<QString> names;
    for (auto* button : v.footerButtons()) names.push_back(button->toolTip());
    EXPECT_THAT(names, ElementsAre("Settings", "More buddies", "Quit"));
}

} // namespace
} // namespace bramlo

namespace bramlo {
namespace {

// The widest phrases the preview can show (the longest day names, dates and
// times of day, the widest repeat rule, high priority) keep every chip and the
// return mark whole inside the panel: the chips take another line instead,
// and the panel is asked to refit when the lines change.
TEST_F(MenuPanelViewTest, PreviewChipsShowWholeWithTheLongestDates) {
    auto& v = makeView();
    // 600 is used when the view reports no height for width 352.
    v.resize(352, v.heightForWidth(352) > 0 ? v.heightForWidth(352) : 600);
    QLineEdit* field = v.quickAddField();
    field->setText("x");
    // The refit count after a one-line preview, which wider chips must go beyond.
    const int oneLineResizes = resizes;
    int widestTime = 0;
    for (const char* typed :
         {"pay the rent tomorrow at 10:58am every month !", "pay the rent on wednesday at 10:58pm every weekday !",
          "pay the rent on september 28 at 10:58pm every month !",
          "pay the rent on december 28 at 12:58pm every week !"}) {
        SCOPED_TRACE(typed);
        field->setText(QString::fromUtf8(typed));
        QCoreApplication::processEvents();
        // The view is given at least the height its new layout asks for, and events are processed
        // so the layout settles.
        v.resize(352, std::max(v.height(), v.heightForWidth(352)));
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        const auto chips = v.previewChips();
        ASSERT_EQ(chips.size(), 3u) << "time, repeat and priority";
        QWidget* preview = chips.front()->parentWidget();
        for (const BramloChip* chip : chips) {
            // Each chip has to be at least as wide as it asks to be and lie inside the preview.
            EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->text().toStdString() << " is cut short";
            EXPECT_TRUE(preview->rect().contains(chip->geometry())) << chip->text().toStdString();
        }
        widestTime = std::max(widestTime, chips.front()->sizeHint().width());
        EXPECT_GT(resizes, oneLineResizes) << "the chips took another line: the panel refits";
    }
    // The widest time of day on the widest day name the formatter gives.
    const RowClock clock = data.clock();
    int widestPossible = 0;
    // 370 days cover every month and weekday. At 10, 12 and 22 o'clock with 58 minutes, the chip
    // is built the same way the preview builds it, and the widest one found is the bound the typed
    // phrases must reach.
    for (int day = 1; day <= 370; ++day) {
        const auto then = clock.calendar.addingDays(clock.now(), day);
        const DateComponents c = clock.calendar.components(*then);
        for (const int hour : {10, 12, 22}) {
            const Date due = *clock.calendar.date(c.year, c.month, c.day, hour, 58, 0);
            const BramloChip chip(QString::fromUtf8("Reminder \u00B7 ") +
                                      QString::fromStdString(
                                          ReminderFormat::when(due, clock.now(), clock.calendar, clock.locale)),
                                  QStringLiteral("alarm"), BramloTheme::tealInk());
            widestPossible = std::max(widestPossible, chip.sizeHint().width());
        }
    }
    EXPECT_GE(widestTime, widestPossible) << "the phrases above reach the widest date";
}

} // namespace
} // namespace bramlo
