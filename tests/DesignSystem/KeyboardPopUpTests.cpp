// Pop-ups from the keyboard: a menu opens with its first item holding the
// keyboard, a combo box's list closes with Escape alone and leaves nothing
// behind that claims the keyboard or a choice the box does not have.
#include "DesignSystem/BramloMenuStyle.h"
#include "DesignSystem/DesignSystemAccessibility.h"

#include "DesignSystemTestSupport.h"
#include "TestSupport/RenderTestApp.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

namespace bramlo {
namespace {

using testing::AppearanceTest;

class KeyboardPopUp : public AppearanceTest {};

struct MenuCase {
    const char* name;
    std::vector<const char*> items; // "-" a separator, a leading "!" a disabled item
    MenuOpening opening;
    const char* highlighted; // nullptr: none
};

TEST_F(KeyboardPopUp, AMenuFromTheKeyboardOpensOnItsFirstItemWhichReturnPicks) {
    const MenuCase cases[] = {
        {"snooze menu from the keyboard", {"5 minutes", "15 minutes", "1 hour"}, MenuOpening::byKeyboard, "5 minutes"},
        {"past what cannot be picked", {"!Nothing yet", "-", "Today", "Tomorrow"}, MenuOpening::byKeyboard, "Today"},
        {"from the pointer", {"5 minutes", "15 minutes"}, MenuOpening::byPointer, nullptr},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        QMenu menu;
        for (const char* item : c.items) {
            const QString text = QString::fromUtf8(item);
            if (text == QLatin1String("-")) {
                menu.addSeparator();
            } else {
                QAction* action = menu.addAction(text.startsWith(u'!') ? text.mid(1) : text);
                action->setEnabled(!text.startsWith(u'!'));
            }
        }
        styleMenu(menu);
        QAction* picked = nullptr;
        QObject::connect(&menu, &QMenu::triggered, [&picked](QAction* action) { picked = action; });
        popUpMenu(menu, QPoint(100, 100), c.opening);
        testing::processEventsUntil([&] { return menu.isVisible(); });
        ASSERT_TRUE(menu.isVisible());

        QAction* active = menu.activeAction();
        EXPECT_EQ(active ? active->text().toStdString() : std::string("none"), c.highlighted ? c.highlighted : "none");
        // What assistive technology reads: the item has the keyboard.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&menu);
        ASSERT_NE(list, nullptr);
        QStringList focused;
        for (int i = 0; i < list->childCount(); ++i)
            if (list->child(i)->state().focused) focused << list->child(i)->text(QAccessible::Name);
        EXPECT_EQ(focused.join(QStringLiteral(", ")).toStdString(), c.highlighted ? c.highlighted : "");

        QTest::keyClick(&menu, Qt::Key_Return);
        EXPECT_EQ(picked ? picked->text().toStdString() : std::string("none"), c.highlighted ? c.highlighted : "none");
        menu.close();
    }
}

// A window with a styled combo box in it, like the editor's Repeat.
class ComboWindow {
public:
    ComboWindow() : box_(new QComboBox(&window_)) {
        window_.resize(300, 200);
        box_->addItems({QStringLiteral("Never"), QStringLiteral("Every day"), QStringLiteral("Weekdays")});
        box_->setGeometry(20, 20, 160, 26);
        styleComboPopup(*box_);
        box_->installEventFilter(&escapes_);
        window_.installEventFilter(&escapes_);
        testing::showActive(window_);
        box_->setFocus(Qt::TabFocusReason);
    }

    QComboBox& box() { return *box_; }
    bool isListOpen() const { return box_->view()->window()->isVisible(); }
    // A key as the window system brings it: to the window that holds the keyboard
    // (Qt hands it to the open list), offered as a shortcut first.
    void press(Qt::Key key) { QTest::keyClick(window_.windowHandle(), key); }
    int escapesBehindTheList() const { return escapes_.count; }

    void open() {
        box_->showPopup();
        testing::processEventsUntil([this] { return isListOpen(); });
    }
    // The list's items that tell assistive technology they have the keyboard, once the list has settled.
    std::string focusedItems() { return items([](const QAccessible::State& state) { return bool(state.focused); }); }
    std::string selectedItems() { return items([](const QAccessible::State& state) { return bool(state.selected); }); }

private:
    template <typename Has>
    std::string items(Has has) {
        QCoreApplication::processEvents();
        QStringList names;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box_->view());
        for (int i = 0; list && i < list->childCount(); ++i)
            if (has(list->child(i)->state())) names << list->child(i)->text(QAccessible::Name);
        return names.join(QStringLiteral(", ")).toStdString();
    }

    // Counts the Escape key presses that reach the box or its window.
    struct EscapeCounter : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                ++count;
            return false;
        }
    };

    QWidget window_;
    EscapeCounter escapes_;
    QComboBox* box_;
};

TEST_F(KeyboardPopUp, EscapeClosesAComboBoxListAndNothingBehindIt) {
    ComboWindow combo;
    ASSERT_TRUE(combo.box().hasFocus());
    combo.open();
    ASSERT_TRUE(combo.isListOpen());
    combo.press(Qt::Key_Down);
    combo.press(Qt::Key_Escape);
    testing::processEventsUntil([&] { return !combo.isListOpen(); });
    EXPECT_FALSE(combo.isListOpen());
    EXPECT_EQ(combo.escapesBehindTheList(), 0) << "the Escape that closed the list went on to the window";
    EXPECT_EQ(combo.box().currentIndex(), 0);
    EXPECT_EQ(combo.focusedItems(), "");
    EXPECT_EQ(combo.selectedItems(), "Never");
}

TEST_F(KeyboardPopUp, AChoiceFromAComboBoxListStaysAndTheClosedListClaimsNoKeyboard) {
    ComboWindow combo;
    combo.open();
    combo.press(Qt::Key_Down);
    combo.press(Qt::Key_Down);
    combo.press(Qt::Key_Return);
    testing::processEventsUntil([&] { return !combo.isListOpen(); });
    EXPECT_EQ(combo.box().currentText(), QStringLiteral("Weekdays"));
    EXPECT_EQ(combo.focusedItems(), "");
    EXPECT_EQ(combo.selectedItems(), "Weekdays");

    // Opened again, the list starts at the choice.
    combo.open();
    EXPECT_EQ(combo.focusedItems(), "Weekdays");
}

} // namespace
} // namespace bramlo
