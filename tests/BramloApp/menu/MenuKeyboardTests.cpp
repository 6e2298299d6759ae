// The panel's pop-up menus and rings as keyboard and screen-reader users meet
// them, offscreen: the rows' menus open on their first item from the keyboard
// and unhighlighted from the pointer, their buttons say they open a menu, and
// the rings of the panel's own controls stand out 3:1 from the glass.
#include "BramloApp/menu/MenuLists.h"
#include "BramloApp/menu/MenuPanelControls.h"
#include "BramloApp/menu/MenuPanelView.h"
#include "BramloApp/menu/DateTimeField.h"
#include "BramloApp/menu/ReminderEditorView.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/GlassSurface.h"
#include "MenuTestModel.h"
#include "TestSupport/FocusRingMeasure.h"
#include "TestSupport/RenderTestApp.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace bramlo {
namespace {

// Shows and activates the window, waits for it to become active, and returns whether it did, so
// callers can assert on it.
bool showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    testing::processEventsUntil([&window] { return window.isActiveWindow(); });
    return window.isActiveWindow();
}

struct MenuKeyboardTest : ::testing::Test {
    testing::MenuTestModel data;
    std::unique_ptr<MenuPanelView> view;

    // Unlike the reach tests, this only shows the panel. Menus here are opened with events sent
    // directly to controls.
    MenuPanelView& makeView() {
        testing::ensureRenderTestApp();
        installQtArtworkDecoder();
        view = std::make_unique<MenuPanelView>(data.model, BuddyRoster::registry().resolve(std::string_view("dav")),
                                               Personality::playful, MenuPanelView::Callbacks{}, data.clock());
        view->show();
        return *view;
    }

    // The row builds its hover controls when the pointer enters it, so an enter event at (5, 5)
    // comes first. The result is nullptr when the row has no controls or none with that object
    // name.
    static IconButton* hoverButton(ListRow* row, const char* name) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(row, &enter);
        return row->hoverControls() ? row->hoverControls()->findChild<IconButton*>(name) : nullptr;
    }

    // The menu that opened, closed again, and what it had highlighted.
    static std::string highlightedInOpenMenu() {
        // "no menu" means no pop-up opened, and "nothing" means it opened with no item
        // highlighted. Closing the menu and flushing deletes leaves no menu behind for the next
        // case.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return "no menu";
        QAction* active = menu->activeAction();
        const std::string text = active ? active->text().toStdString() : "nothing";
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return text;
    }
};

TEST_F(MenuKeyboardTest, RowMenusOpenOnTheirFirstItemFromTheKeyboardOnly) {
    data.addReminder("stretch", 1800);
    data.addTodo("buy oat milk");
    auto& v = makeView();
    ReminderRow* reminder = v.lists()->reminderRows()[0];
    TodoRow* todo = v.lists()->todoRows()[0];
    // The event carries its reason, Keyboard or Mouse. The row is expected to highlight the first
    // item only for Keyboard.
    auto contextMenu = [](QWidget* row, QContextMenuEvent::Reason reason) {
        QContextMenuEvent event(reason, QPoint(5, 5), row->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(row, &event);
    };
    // Runs the row's named accessible action, the way a screen reader invokes it. It counts as a
    // keyboard opening, so the first item is highlighted.
    auto rowAction = [](QWidget* row, const QString& name) {
        QAccessible::queryAccessibleInterface(row)->actionInterface()->doAction(name);
    };
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* highlighted;
    };
    // Every keyboard or accessible opening expects its menu's first item highlighted. Every
    // pointer opening expects "nothing".
    const Case cases[] = {
        {"Snooze pressed with Space", [&] { QTest::keyClick(hoverButton(reminder, "Snooze"), Qt::Key_Space); },
         "5 minutes"},
        {"Snooze pressed with Return", [&] { QTest::keyClick(hoverButton(reminder, "Snooze"), Qt::Key_Return); },
         "5 minutes"},
        {"Snooze clicked", [&] { QTest::mouseClick(hoverButton(reminder, "Snooze"), Qt::LeftButton); }, "nothing"},
        {"the row's Snooze action", [&] { rowAction(reminder, QStringLiteral("Snooze")); }, "5 minutes"},
        {"the reminder's menu from the menu key", [&] { contextMenu(reminder, QContextMenuEvent::Keyboard); },
         "Edit\u2026"},
        {"the reminder's menu from the pointer", [&] { contextMenu(reminder, QContextMenuEvent::Mouse); }, "nothing"},
        {"Due date pressed with Space", [&] { QTest::keyClick(hoverButton(todo, "Due date"), Qt::Key_Space); },
         "Today"},
        {"Due date clicked", [&] { QTest::mouseClick(hoverButton(todo, "Due date"), Qt::LeftButton); }, "nothing"},
        {"the to-do's Due date action", [&] { rowAction(todo, QStringLiteral("Due date")); }, "Today"},
        {"the to-do's menu from the menu key", [&] { contextMenu(todo, QContextMenuEvent::Keyboard); }, "Mark as done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        EXPECT_EQ(highlightedInOpenMenu(), c.highlighted);
    }
}

TEST_F(MenuKeyboardTest, ReturnInAMenuFromTheKeyboardPicksTheFirstItem) {
    data.addReminder("stretch", 1800);
    auto& v = makeView();
    QTest::keyClick(hoverButton(v.lists()->reminderRows()[0], "Snooze"), Qt::Key_Space);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // Return picks "5 minutes", the first item, so snoozedUntil is now + 5 × 60 = now + 300
    // seconds.
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(data.engine->upcoming().front().snoozedUntil, data.now + 300.0);
}

TEST_F(MenuKeyboardTest, TheRowsMenuButtonsSayTheyOpenAMenu) {
    data.addReminder("stretch", 1800);
    data.addTodo("buy oat milk");
    auto& v = makeView();
    struct Case {
        ListRow* row;
        const char* button;
        bool opensMenu;
        const char* name;
    };
    const Case cases[] = {
        {v.lists()->reminderRows()[0], "Snooze", true, "Snooze stretch"},
        {v.lists()->reminderRows()[0], "Delete", false, "Delete stretch"},
        {v.lists()->todoRows()[0], "Due date", true, "Due date buy oat milk"},
        {v.lists()->todoRows()[0], "Delete", false, "Delete buy oat milk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        IconButton* button = hoverButton(c.row, c.button);
        ASSERT_NE(button, nullptr);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(a, nullptr);
        // Buttons that open a menu report the ButtonMenu role and hasPopup; Delete reports
        // neither.
        EXPECT_EQ(a->role(), c.opensMenu ? QAccessible::ButtonMenu : QAccessible::Button);
        EXPECT_EQ(bool(a->state().hasPopup), c.opensMenu);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
        // What AT-SPI carries of it: expandable, collapsed until its menu shows, expanded while it does.
        EXPECT_EQ(bool(a->state().expandable), c.opensMenu);
        EXPECT_EQ(bool(a->state().collapsed), c.opensMenu);
        if (!c.opensMenu) continue;
        // Space opens the menu, and while it shows, the button reports expanded and not collapsed.
        QTest::keyClick(button, Qt::Key_Space);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(a->state().expanded);
        EXPECT_FALSE(a->state().collapsed);
        // State is read right after close and before deferred deletes run, while the button still
        // exists.
        menu->close();
        // Before the row's controls, no longer needed, go.
        EXPECT_FALSE(a->state().expanded);
        EXPECT_TRUE(a->state().collapsed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The panel's own controls on the glass, each given the keyboard in turn.
class EditorOnGlass {
public:
    // The window is 360 × 420 with the glass at 340 × 400. elsewhere_ sits at y 405, below the
    // glass, so focusing it takes the keyboard off every glass control while drawing nothing into
    // the glass's render.
    EditorOnGlass()
        : glass_(new GlassSurface(BramloTheme::Radius::panel, std::nullopt, &window_)),
          elsewhere_(new QLineEdit(&window_)) {
        window_.resize(360, 420);
        glass_->setGeometry(0, 0, 340, 400);
        // A fixed date keeps the editor's text, and so its renders, independent of the machine's
        // clock.
        auto draft = ReminderEditorDraft::newReminder(Date::fromUnixSeconds(1772791200));
        draft.title = "Stretch";
        editor_ = new ReminderEditorView(
            draft, [](const auto&) {}, [](const auto&) {}, [] {}, glass_);
        editor_->setGeometry(16, 16, 308, 300);
        icon_ = new IconButton(BramloSymbol::moonZzz, QStringLiteral("Snooze"),
                               IconButton::Style{QSize(24, 24), IconButton::Shape::roundedRect, 7, 12, QFont::Medium, 0,
                                                 0.08},
                               glass_);
        icon_->setGeometry(30, 340, 24, 24);
        elsewhere_->setGeometry(0, 405, 40, 14);
        showActive(window_);
    }

    bool isActive() const { return window_.isActiveWindow(); }
    ReminderEditorView& editor() { return *editor_; }
    IconButton& icon() { return *icon_; }
    // Where a control's ring belongs, in the glass's pixels.
    QRect areaOf(QWidget* control, QMargins inset = {}) const {
        return QRect(control->mapTo(glass_, QPoint(0, 0)), control->size()).marginsRemoved(inset);
    }

    // Sets the scheme, gives the keyboard to the control (or to elsewhere_ for the unfocused
    // render), and runs events so the ring is painted. It then draws the glass with its children
    // over a black or pale blue backdrop.
    QImage render(ColorScheme scheme, bool blackBehind, QWidget* focused) {
        Appearance::shared().setColorSchemePreference(scheme);
        (focused ? focused : elsewhere_)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QImage image(glass_->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.fillRect(image.rect(), blackBehind ? QColor(Qt::black) : QColor(196, 214, 230));
        glass_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        return image;
    }

private:
    // window_ is declared first so it exists before glass_ and elsewhere_ take it as parent in the
    // initializer list. Those children, and the editor and icon under the glass, are freed with
    // it.
    QWidget window_;
    GlassSurface* glass_;
    QLineEdit* elsewhere_;
    ReminderEditorView* editor_ = nullptr;
    IconButton* icon_ = nullptr;
};

TEST_F(MenuKeyboardTest, TheRingsOfThePanelsControlsStandOutThreeToOneFromTheGlass) {
    testing::ensureRenderTestApp();
    // Compositing is forced on here and both overrides are reset at the end, so later tests see
    // the defaults.
    Appearance::shared().setCompositingOverride(true);
    EditorOnGlass scene;
    ASSERT_TRUE(scene.isActive());
    ReminderEditorView& editor = scene.editor();
    // The switch's track, within the room the widget keeps around it.
    const int room = (editor.highPrioritySwitch()->height() - BramloSwitch::trackSize.height()) / 2;
    struct Case {
        const char* name;
        QWidget* control;
        QRect area;
        std::function<void()> prepare;
    };
    // The title and note are measured on their parent widgets, the framed boxes that carry the
    // ring, not on the inner edit controls.
    const Case cases[] = {
        {"title", editor.titleField(), scene.areaOf(editor.titleField()->parentWidget()), [] {}},
        {"note", editor.noteField(), scene.areaOf(editor.noteField()->parentWidget()), [] {}},
        {"date", editor.dateField(), scene.areaOf(editor.dateField()), [] {}},
        {"repeat", editor.repeatField(), scene.areaOf(editor.repeatField()), [] {}},
        {"switch off", editor.highPrioritySwitch(),
         scene.areaOf(editor.highPrioritySwitch(), QMargins(room, room, room, room)),
         [&] { editor.highPrioritySwitch()->setChecked(false); }},
        {"switch on", editor.highPrioritySwitch(),
         scene.areaOf(editor.highPrioritySwitch(), QMargins(room, room, room, room)),
         [&] { editor.highPrioritySwitch()->setChecked(true); }},
        {"row button", &scene.icon(), scene.areaOf(&scene.icon()), [] {}},
    };
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const bool blackBehind : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(scheme == ColorScheme::dark ? "dark, " : "light, ") +
                             (blackBehind ? "black behind, " : "") + c.name);
                // prepare sets the switch state before both renders. The ring is what differs
                // between the unfocused and focused images within the area.
                c.prepare();
                const QImage without = scene.render(scheme, blackBehind, nullptr);
                const QImage with = scene.render(scheme, blackBehind, c.control);
                const auto measure = testing::measureRing(with, without, c.area);
                EXPECT_TRUE(measure.onEverySide) << testing::describe(measure).toStdString();
                // A ring all the way round: at least the control's shorter perimeter.
                EXPECT_GE(measure.reaching, c.area.width() + c.area.height())
                    << testing::describe(measure).toStdString();
            }
        }
    }
    Appearance::shared().setColorSchemePreference(std::nullopt);
    Appearance::shared().setCompositingOverride(std::nullopt);
}

TEST_F(MenuKeyboardTest, TheWhenFieldShowsItsWholeTextOnEveryPartAcrossTheYear) {
    testing::ensureRenderTestApp();
    EditorOnGlass scene;
    ASSERT_TRUE(scene.isActive());
    DateTimeField* field = scene.editor().dateField();
    auto* line = field->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // With today set to 10 December 2026, 31 December at 16:25 is in this year. One day on is 1
    // January 2027, in the next year.
    field->setToday([] { return QDate(2026, 12, 10); });
    field->setDateTime(QDateTime(QDate(2026, 12, 31), QTime(16, 25)));
    field->setFocus(Qt::TabFocusReason);
    auto expectWhole = [&](const std::string& where) {
        // Three rounds of events let the field refit its text before the width is measured.
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
        // QLineEdit keeps two pixels each side of its text.
        EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), line->contentsRect().width() - 4)
            << where << ": " << line->text().toStdString() << " in " << line->width() << " px";
    };
    // Each part with the keyboard, this year and, one day on, the next.
    for (const bool nextYear : {false, true}) {
        if (nextYear) {
            // Section 1 is the part that steps by a day, as the assertion on 1 January 2027
            // confirms.
            field->setCurrentSectionIndex(1);
            QTest::keyClick(field, Qt::Key_Up);
            ASSERT_EQ(field->date(), QDate(2027, 1, 1));
        }
        for (int part = 0; part < field->partCount(); ++part) {
            field->setCurrentSectionIndex(part);
            expectWhole(std::string(nextYear ? "next year, " : "this year, ") +
                        DateTimeField::partName(field->part(part)).toStdString());
        }
    }
    // The text must also fit once the field has lost the keyboard.
    field->clearFocus();
    expectWhole("without the keyboard");
}

} // namespace
} // namespace bramlo
