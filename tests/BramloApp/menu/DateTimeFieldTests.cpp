// The editor's date and time field offscreen: its parts, one Tab stop with
// Left and Right between the parts, and what assistive technology is told.
#include "BramloApp/menu/DateTimeField.h"

#include "TestSupport/RenderTestApp.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace bramlo {
namespace {

const QString twentyFourHour = QStringLiteral("ddd d MMM, HH:mm");
const QString twelveHour = QStringLiteral("ddd d MMM, h:mm AP");

// Friday 6 March 2026, a quarter past midnight where the tests run: the field
// shows local time, and the suite runs in several zones.
QDateTime justAfterMidnight() { return QDateTime(QDate(2026, 3, 6), QTime(0, 15)); }

std::string partsOf(const DateTimeField& field) {
    std::string out;
    for (int i = 0; i < field.partCount(); ++i) {
        if (!out.empty()) out += ", ";
        out += DateTimeField::partName(field.part(i)).toStdString() + " " + field.partText(i).toStdString() + " (" +
               std::to_string(field.partValue(i)) + ")";
    }
    return out;
}

TEST(DateTimeField, ItsPartsAreNamedAndNumberedAsShown) {
    testing::ensureRenderTestApp();
    struct Case {
        const QString& format;
        const char* parts;
    };
    const Case cases[] = {
        {twentyFourHour, "weekday Fri (5), day 6 (6), month Mar (3), hour 0 (0), minute 15 (15)"},
        {twelveHour, "weekday Fri (5), day 6 (6), month Mar (3), hour 12 (12), minute 15 (15), AM/PM AM (0)"},
        {QStringLiteral("'on' dd.MM.yyyy 'at' h:mm:ss ap"),
         "day 06 (6), month 03 (3), year 2026 (2026), hour 12 (12), minute 15 (15), second 00 (0), AM/PM am (0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        DateTimeField field(justAfterMidnight(), c.format);
        field.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(partsOf(field), c.parts);
    }
}

// The field between two others, in a window that has the keyboard.
struct FieldInAWindow : ::testing::Test {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    DateTimeField* field = new DateTimeField(justAfterMidnight(), twelveHour, &window);
    QLineEdit* after = new QLineEdit(&window);

    void SetUp() override {
        testing::ensureRenderTestApp();
        field->setAccessibleName(QStringLiteral("When"));
        before->setGeometry(0, 0, 100, 20);
        field->setGeometry(0, 30, 200, 24);
        after->setGeometry(0, 60, 100, 20);
        window.show();
        window.activateWindow();
        testing::processEventsUntil([this] { return window.isActiveWindow(); });
        before->setFocus(Qt::TabFocusReason);
    }

    QString part() const { return DateTimeField::partName(field->part(field->currentSectionIndex())); }

    // The element under the field that says it has the keyboard, and how many say so.
    std::pair<QString, int> keyboardHolder() const {
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(field);
        QString holder;
        int count = group->state().focused ? 1 : 0;
        if (count) holder = group->text(QAccessible::Name);
        for (int i = 0; i < group->childCount(); ++i) {
            if (!group->child(i)->state().focused) continue;
            holder = group->child(i)->text(QAccessible::Name);
            ++count;
        }
        return {holder, count};
    }
};

TEST_F(FieldInAWindow, TabStopsOnceAndLeftAndRightGoFromPartToPart) {
    ASSERT_TRUE(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(part(), "weekday");
    const char* const rightwards[] = {"day", "month", "hour", "minute", "AM/PM", "AM/PM"};
    for (const char* expected : rightwards) {
        QTest::keyClick(field, Qt::Key_Right);
        EXPECT_EQ(part(), expected);
        EXPECT_TRUE(field->hasFocus()) << "Right at the last part keeps the keyboard";
    }
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(part(), "minute");

    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "one Tab leaves the field from any part";
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(part(), "AM/PM") << "Shift+Tab comes in at the last part";
    for (int i = 0; i < 6; ++i) QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(part(), "weekday");
    EXPECT_TRUE(field->hasFocus()) << "Left at the first part keeps the keyboard";
    QTest::keyClick(field, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());
}

TEST_F(FieldInAWindow, AssistiveTechnologyMeetsAGroupOfNamedPartsOneOfWhichHasTheKeyboard) {
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("When"));
    EXPECT_EQ(group->text(QAccessible::Description), field->text());
    ASSERT_EQ(group->childCount(), 6);
    EXPECT_EQ(keyboardHolder(), std::make_pair(QString(), 0));

    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(keyboardHolder(), std::make_pair(QStringLiteral("weekday"), 1));
    QTest::keyClick(field, Qt::Key_Right);
    EXPECT_EQ(keyboardHolder(), std::make_pair(QStringLiteral("day"), 1));

    QAccessibleInterface* day = group->child(1);
    EXPECT_EQ(day->role(), QAccessible::SpinBox);
    EXPECT_EQ(day->parent(), group);
    EXPECT_EQ(group->indexOfChild(day), 1);
    QAccessibleValueInterface* value = day->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 6);
    EXPECT_EQ(value->maximumValue().toInt(), 31);
    EXPECT_EQ(day->text(QAccessible::Value), QStringLiteral("6"));

    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->date(), QDate(2026, 3, 7));
    EXPECT_EQ(value->currentValue().toInt(), 7);
    EXPECT_EQ(group->child(0)->valueInterface()->currentValue().toInt(), 6) << "Saturday";
    EXPECT_EQ(group->text(QAccessible::Description), field->text());

    // The parts' own actions and values step the date as the keys do.
    group->child(2)->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(field->date(), QDate(2026, 4, 7));
    group->child(3)->valueInterface()->setCurrentValue(3);
    EXPECT_EQ(field->time(), QTime(3, 15));
    EXPECT_EQ(keyboardHolder(), std::make_pair(QStringLiteral("hour"), 1));

    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(keyboardHolder(), std::make_pair(QString(), 0));
}

} // namespace
} // namespace bramlo
