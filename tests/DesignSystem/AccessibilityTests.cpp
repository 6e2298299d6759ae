/*
 * Checks what the design system's controls report to accessibility clients: role, name, state,
 * actions and which element has the keyboard. Each test gets an interface through `accessible`,
 * which records a failure when Qt has none but still returns it, so tests that go on to use it
 * `ASSERT_NE` first. The focus test walks the whole tree of the window's interfaces with
 * `collectFocused` and expects exactly one focused element per field. The fixture from
 * `AppearanceTest` resets the shared appearance around every test.
 */
#include "DesignSystem/BramloCheckbox.h"
#include "DesignSystem/BramloChip.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/BramloSectionHeader.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/DesignSystemAccessibility.h"

#include "DesignSystemTestSupport.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace bramlo {
namespace {

using testing::AppearanceTest;

class Accessibility : public AppearanceTest {};

QAccessibleInterface* accessible(QWidget& widget) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&widget);
    EXPECT_NE(interface, nullptr);
    return interface;
}

// The name says what pressing will do, not the current state: "Mark … as done" while empty, "as
// not done" while ticked, and it follows both `setOn` and `setLabel` without re-querying the
// interface.
TEST_F(Accessibility, CheckboxIsACheckBoxCheckedWhileTickedThatSaysWhatPressingItWillDo) {
    int calls = 0;
    BramloCheckbox box(false, QStringLiteral("Buy milk"), [&calls] { ++calls; });
    QAccessibleInterface* a = accessible(box);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::CheckBox);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Mark Buy milk as done"));
    EXPECT_TRUE(a->state().checkable);
    EXPECT_FALSE(a->state().checked);

    box.setOn(true);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Mark Buy milk as not done"));
    EXPECT_TRUE(a->state().checked);
    EXPECT_FALSE(a->state().selected);

    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Pressing through the accessibility action runs the closure given at construction, which is
    // what `calls` counts.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(calls, 1);

    // The box is still on from the `setOn(true)` above, so the renamed label keeps the "as not
    // done" form.
    box.setLabel(QStringLiteral("Buy oat milk"));
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Mark Buy oat milk as not done"));
}

TEST_F(Accessibility, CheckboxKeepsANameItsOwnerGaveIt) {
    // A toggle that is no done-box reads its own label, whichever way it is set.
    const QString label = QStringLiteral("Start Bramlo when I log in");
    BramloCheckbox toggle(false, label, {});
    // A name the owner sets explicitly wins over the done-box phrasing; toggling on then off
    // checks that `setOn` does not overwrite it.
    toggle.setAccessibleName(label);
    toggle.setOn(true);
    toggle.setOn(false);
    EXPECT_EQ(accessible(toggle)->text(QAccessible::Name), label);
}

// Every element under `root` that says it has the keyboard, by role and name.
void collectFocused(QAccessibleInterface* root, QStringList& found) {
    if (root == nullptr) return;
    // Each entry is the role as an integer followed by the quoted name, the same form the focus
    // test builds for its expected string.
    if (root->state().focused)
        found << QStringLiteral("%1 '%2'").arg(int(root->role())).arg(root->text(QAccessible::Name));
    // Depth-first, children in index order; null children are dropped by the check at the top.
    for (int i = 0; i < root->childCount(); ++i) collectFocused(root->child(i), found);
}

TEST_F(Accessibility, AMultiLineFieldIsTheOneElementWithItsKeyboard) {
    // Called before any interface in this test is queried.
    installBramloAccessibility();
    QWidget window;
    window.resize(300, 200);
    auto* title = new QLineEdit(&window);
    auto* plain = new QPlainTextEdit(&window);
    auto* rich = new QTextEdit(&window);
    title->setAccessibleName(QStringLiteral("Title"));
    plain->setAccessibleName(QStringLiteral("Note"));
    rich->setAccessibleName(QStringLiteral("Details"));
    // Only an active window's widgets can report keyboard focus, so the test stops here if
    // activation fails.
    ASSERT_TRUE(testing::showActive(window));
    // Joining every focused entry means an extra element reporting focus, such as one inside the
    // editor, shows up as a mismatch rather than passing unseen.
    for (QWidget* field : std::initializer_list<QWidget*>{plain, rich, title}) {
        SCOPED_TRACE(field->accessibleName().toStdString());
        field->setFocus(Qt::TabFocusReason);
        QStringList focused;
        collectFocused(QAccessible::queryAccessibleInterface(&window), focused);
        EXPECT_EQ(focused.join(QStringLiteral(", ")).toStdString(),
                  QStringLiteral("%1 '%2'").arg(int(QAccessible::EditableText)).arg(field->accessibleName()).toStdString());
    }
}

TEST_F(Accessibility, SectionHeaderIsOneHeading) {
    BramloSectionHeader counted(QStringLiteral("Overdue"), 3);
    QAccessibleInterface* a = accessible(counted);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Heading);
    // The count is joined to the title with ", ", and the header exposes no children of its own.
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Overdue, 3"));
    EXPECT_EQ(a->childCount(), 0);
    BramloSectionHeader bare(QStringLiteral("To-dos"));
    EXPECT_EQ(accessible(bare)->text(QAccessible::Name), QStringLiteral("To-dos"));
}

TEST_F(Accessibility, PillIsAButtonNamedByItsLabelAndChipIsText) {
    BramloPillButton pill(QStringLiteral("Snooze 15 min"), true);
    QAccessibleInterface* a = accessible(pill);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Snooze 15 min"));
    pill.setEnabled(false);
    EXPECT_TRUE(a->state().disabled);

    // The chip is named by its text alone; its symbol does not appear in the name.
    BramloChip chip(QStringLiteral("Every day"), QStringLiteral("repeat"), BramloTheme::tealInk());
    QAccessibleInterface* c = accessible(chip);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->role(), QAccessible::StaticText);
    EXPECT_EQ(c->text(QAccessible::Name), QStringLiteral("Every day"));
}

} // namespace
} // namespace bramlo
