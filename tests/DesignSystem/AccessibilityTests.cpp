#include "DesignSystem/BramloCheckbox.h"
#include "DesignSystem/BramloChip.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/BramloSectionHeader.h"
#include "DesignSystem/BramloTheme.h"

#include "DesignSystemTestSupport.h"

#include <QAccessible>

namespace bramlo {
namespace {

using testing::AppearanceTest;

class Accessibility : public AppearanceTest {};

QAccessibleInterface* accessible(QWidget& widget) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&widget);
    EXPECT_NE(interface, nullptr);
    return interface;
}

TEST_F(Accessibility, CheckboxSaysWhatPressingItWillDo) {
    int calls = 0;
    BramloCheckbox box(false, QStringLiteral("Buy milk"), [&calls] { ++calls; });
    QAccessibleInterface* a = accessible(box);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Mark Buy milk as done"));
    EXPECT_FALSE(a->state().selected);

    box.setOn(true);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Mark Buy milk as not done"));
    EXPECT_TRUE(a->state().selected);

    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(calls, 1);

    box.setLabel(QStringLiteral("Buy oat milk"));
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Mark Buy oat milk as not done"));
}

TEST_F(Accessibility, SectionHeaderIsOneHeading) {
    BramloSectionHeader counted(QStringLiteral("Overdue"), 3);
    QAccessibleInterface* a = accessible(counted);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Heading);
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

    BramloChip chip(QStringLiteral("Every day"), QStringLiteral("repeat"), BramloTheme::tealInk());
    QAccessibleInterface* c = accessible(chip);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->role(), QAccessible::StaticText);
    EXPECT_EQ(c->text(QAccessible::Name), QStringLiteral("Every day"));
}

} // namespace
} // namespace bramlo
