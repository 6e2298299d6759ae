// The editor's date and time field offscreen: its parts, one Tab stop with
// Left and Right between the parts, and what assistive technology is told.
#include "BramloApp/menu/DateTimeField.h"

#include "TestSupport/RenderTestApp.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace bramlo {
namespace {

// Neither format contains a year. The year part appears only when the field adds it for a date
// outside the current year, as the later tests show.
const QString twentyFourHour = QStringLiteral("ddd d MMM, HH:mm");
const QString twelveHour = QStringLiteral("ddd d MMM, h:mm AP");

// Friday 6 March 2026, a quarter past midnight where the tests run: the field
// shows local time, and the suite runs in several zones.
QDateTime justAfterMidnight() { return QDateTime(QDate(2026, 3, 6), QTime(0, 15)); }

// Writes every part as its name, shown text and numeric value, joined by commas, so one comparison
// checks a whole field. Friday's weekday reads "weekday Fri (5)".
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
    // Midnight reads as hour 0 in the 24-hour format, and as hour 12 with AM valued 0 in the
    // 12-hour one. The quoted 'on' and 'at' are literal text, so they are not parts and do not
    // appear in the list.
    const Case cases[] = {
        {twentyFourHour, "weekday Fri (5), day 6 (6), month Mar (3), hour 0 (0), minute 15 (15)"},
        {twelveHour, "weekday Fri (5), day 6 (6), month Mar (3), hour 12 (12), minute 15 (15), AM/PM AM (0)"},
        {QStringLiteral("'on' dd.MM.yyyy 'at' h:mm:ss ap"),
         "day 06 (6), month 03 (3), year 2026 (2026), hour 12 (12), minute 15 (15), second 00 (0), AM/PM am (0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        DateTimeField field(justAfterMidnight(), c.format);
        // With US English fixed, names such as "Fri" and "Mar" do not depend on the machine
        // running the suite.
        field.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(partsOf(field), c.parts);
    }
}

// The field between two others, in a window that has the keyboard.
struct FieldInAWindow : ::testing::Test {
    // The window is declared first, so it exists when the initialisers below make it the parent of
    // the three widgets. Destroying it deletes them.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    // The widgets are created in this order, which sets the Tab order: before, the field, then
    // after.
    DateTimeField* field = new DateTimeField(justAfterMidnight(), twelveHour, &window);
    QLineEdit* after = new QLineEdit(&window);

    void SetUp() override {
        testing::ensureRenderTestApp();
        // The accessibility test expects this name on the group.
        field->setAccessibleName(QStringLiteral("When"));
        before->setGeometry(0, 0, 100, 20);
        field->setGeometry(0, 30, 200, 24);
        after->setGeometry(0, 60, 100, 20);
        window.show();
        window.activateWindow();
        // Focus and key clicks only reach widgets of the active window, so events are processed
        // until the window reports being active.
        testing::processEventsUntil([this] { return window.isActiveWindow(); });
        // Each test starts with the keyboard on the widget before the field, so one Tab enters the
        // field at its first part.
        before->setFocus(Qt::TabFocusReason);
    }

    // Maps the section holding the cursor to its part name, such as "weekday".
    QString part() const { return DateTimeField::partName(field->part(field->currentSectionIndex())); }

    // The element under the field that says it has the keyboard, and how many say so.
    std::pair<QString, int> keyboardHolder() const {
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(field);
        QString holder;
        // The group itself is counted when it claims focus. An expected count of 1 therefore fails
        // if the group and a part both claim it.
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
    // From the weekday, five presses reach AM/PM. The sixth checks that Right at the last part
    // stays there.
    const char* const rightwards[] = {"day", "month", "hour", "minute", "AM/PM", "AM/PM"};
    for (const char* expected : rightwards) {
        QTest::keyClick(field, Qt::Key_Right);
        EXPECT_EQ(part(), expected);
        EXPECT_TRUE(field->hasFocus()) << "Right at the last part keeps the keyboard";
    }
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(part(), "minute");

    // Tab is pressed from the minute, not the last part, to show it leaves at once rather than
    // moving on to AM/PM.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "one Tab leaves the field from any part";
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(part(), "AM/PM") << "Shift+Tab comes in at the last part";
    // From AM/PM, five Left presses reach the weekday. The sixth checks that the cursor stays
    // there.
    for (int i = 0; i < 6; ++i) QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(part(), "weekday");
    EXPECT_TRUE(field->hasFocus()) << "Left at the first part keeps the keyboard";
    QTest::keyClick(field, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());
}

// Qt steps to the next part when a separator is typed, through the same call
// Tab makes: typed there, it must not hand the keyboard on.
TEST_F(FieldInAWindow, ASeparatorTypedInAnyPartKeepsTheKeyboardInTheField) {
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    for (int index = 0; index < field->sectionCount(); ++index) {
        for (const char* separator : {" ", ",", ":", "/", ".", "-"}) {
            // Focus and section are reset before every separator, so a move made by one keystroke
            // does not carry into the next case.
            field->setFocus(Qt::TabFocusReason);
            field->setCurrentSectionIndex(index);
            SCOPED_TRACE(part().toStdString() + " with \"" + separator + "\"");
            QTest::keyClicks(field, QString::fromLatin1(separator));
            EXPECT_TRUE(field->hasFocus());
            // The cursor may stay or move on to a later part, but never go back.
            EXPECT_GE(field->currentSectionIndex(), index);
        }
    }
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "Tab still leaves the field";
}

TEST_F(FieldInAWindow, AssistiveTechnologyMeetsAGroupOfNamedPartsOneOfWhichHasTheKeyboard) {
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("When"));
    // The description is the whole shown text, so the full date and time can be read out in one
    // piece.
    EXPECT_EQ(group->text(QAccessible::Description), field->text());
    // The twelve-hour format has six parts: weekday, day, month, hour, minute and AM/PM.
    ASSERT_EQ(group->childCount(), 6);
    // Before the field has the keyboard, nothing under it claims focus.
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
    // March has 31 days, so the day's maximum is 31.
    EXPECT_EQ(value->maximumValue().toInt(), 31);
    EXPECT_EQ(day->text(QAccessible::Value), QStringLiteral("6"));

    // Up on the day moves 6 March to 7 March. The weekday then reads 6, which is Qt's number for
    // Saturday.
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->date(), QDate(2026, 3, 7));
    EXPECT_EQ(value->currentValue().toInt(), 7);
    EXPECT_EQ(group->child(0)->valueInterface()->currentValue().toInt(), 6) << "Saturday";
    EXPECT_EQ(group->text(QAccessible::Description), field->text());

    // The parts' own actions and values step the date as the keys do.
    group->child(2)->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    // The increase action on child 2, the month, moves 7 March to 7 April and keeps the day.
    EXPECT_EQ(field->date(), QDate(2026, 4, 7));
    // Setting the hour part to 3 turns 00:15 into 03:15, and the keyboard moves to that part, as
    // the next check shows.
    group->child(3)->valueInterface()->setCurrentValue(3);
    EXPECT_EQ(field->time(), QTime(3, 15));
    EXPECT_EQ(keyboardHolder(), std::make_pair(QStringLiteral("hour"), 1));

    QTest::keyClick(field, Qt::Key_Tab);
    // Once Tab has left the field, no element under it claims focus.
    EXPECT_EQ(keyboardHolder(), std::make_pair(QString(), 0));
}

// Returns -1 when the field shows no such part, for example the year of a date in the pinned
// current year.
int indexOf(const DateTimeField& field, DateTimeField::Part part) {
    for (int i = 0; i < field.partCount(); ++i)
        if (field.part(i) == part) return i;
    return -1;
}

// The reference: civil dates by the standard library, not by Qt. A month step
// keeps the day, or takes the month's last when it has fewer days.
QDate referenceStep(QDate from, DateTimeField::Part part, int steps) {
    using namespace std::chrono;
    const year_month_day ymd{year{from.year()}, month{unsigned(from.month())}, day{unsigned(from.day())}};
    year_month_day result = ymd;
    switch (part) {
    case DateTimeField::Part::weekday:
    // The weekday and the day both step whole days through sys_days, so 31 December plus one
    // becomes 1 January of the next year.
    case DateTimeField::Part::day: result = year_month_day{sys_days{ymd} + days{steps}}; break;
    // Month and year steps keep the day number and can produce an invalid date such as 31
    // February, which the clamp below handles.
    case DateTimeField::Part::month: result = ymd + months{steps}; break;
    case DateTimeField::Part::year: result = ymd + years{steps}; break;
    // Other parts give a null QDate. Every case below steps a date part.
    default: return {};
    }
    // An invalid result becomes the last day of its month. 31 Jan 2026 plus one month gives 31
    // Feb, which becomes 28 Feb. 29 Feb 2028 plus one year becomes 28 Feb 2029.
    if (!result.ok()) result = year_month_day_last{result.year(), month_day_last{result.month()}};
    return QDate(int(result.year()), int(unsigned(result.month())), int(unsigned(result.day())));
}

TEST(DateTimeField, DatePartsStepOnPastTheEndsOfMonthsAndYears) {
    testing::ensureRenderTestApp();
    using Part = DateTimeField::Part;
    struct Case {
        QDate from;
        QTime at;
        Part part;
        int steps;
    };
    // Year ends both ways, leap days and the months around them, month ends,
    // and the days the clocks change in America/Los_Angeles and in Europe.
    const Case cases[] = {
        {QDate(2026, 12, 31), QTime(9, 0), Part::day, 1},     {QDate(2027, 1, 1), QTime(9, 0), Part::day, -1},
        {QDate(2026, 12, 31), QTime(9, 0), Part::weekday, 1}, {QDate(2026, 12, 28), QTime(9, 0), Part::weekday, 7},
        {QDate(2026, 12, 15), QTime(9, 0), Part::month, 1},   {QDate(2027, 1, 15), QTime(9, 0), Part::month, -1},
        {QDate(2026, 12, 31), QTime(9, 0), Part::month, 2},   {QDate(2026, 1, 31), QTime(9, 0), Part::month, 1},
        {QDate(2028, 1, 31), QTime(9, 0), Part::month, 1},    {QDate(2028, 2, 28), QTime(9, 0), Part::day, 1},
        {QDate(2028, 2, 29), QTime(9, 0), Part::day, 1},      {QDate(2027, 2, 28), QTime(9, 0), Part::day, 1},
        {QDate(2028, 2, 29), QTime(9, 0), Part::year, 1},     {QDate(2028, 2, 29), QTime(9, 0), Part::year, -4},
        {QDate(2026, 4, 30), QTime(9, 0), Part::day, 1},      {QDate(2026, 5, 1), QTime(9, 0), Part::day, -1},
        {QDate(2027, 12, 31), QTime(23, 45), Part::year, -1}, {QDate(2026, 3, 7), QTime(1, 30), Part::day, 1},
        {QDate(2026, 3, 8), QTime(12, 0), Part::day, -1},     {QDate(2026, 10, 31), QTime(1, 30), Part::day, 1},
        {QDate(2026, 3, 28), QTime(9, 0), Part::day, 1},      {QDate(2026, 10, 25), QTime(9, 0), Part::weekday, -1},
    };
    // Each case runs in both formats, so the stepping does not depend on how the hour is shown.
    for (const QString& format : {twentyFourHour, twelveHour}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(format.toStdString() + " " + c.from.toString(Qt::ISODate).toStdString() + " " +
                         DateTimeField::partName(c.part).toStdString() + " " + std::to_string(c.steps));
            DateTimeField field(QDateTime(c.from, c.at), format);
            // Today is pinned to 10 Dec 2026. Dates in 2026 hide the year, and all others show it.
            field.setToday([] { return QDate(2026, 12, 10); });
            const int index = indexOf(field, c.part);
            // Every year case starts outside 2026, so the year part is shown and found.
            ASSERT_GE(index, 0);
            // stepPart steps the part directly, without key events.
            field.stepPart(index, c.steps);
            EXPECT_EQ(field.date(), referenceStep(c.from, c.part, c.steps));
            EXPECT_EQ(field.time(), c.at) << "the time of day stays";
            // The keyboard stays on the part; on the month when the year goes from view.
            const bool yearGone = c.part == Part::year && field.date().year() == 2026;
            EXPECT_EQ(field.part(field.currentSectionIndex()), yearGone ? Part::month : c.part);
        }
    }
}

TEST(DateTimeField, TheYearShowsAsAPartWhenItIsNotThisYears) {
    testing::ensureRenderTestApp();
    using Part = DateTimeField::Part;
    DateTimeField field(QDateTime(QDate(2026, 12, 31), QTime(9, 0)), twentyFourHour);
    field.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    field.setToday([] { return QDate(2026, 12, 10); });
    // 31 Dec 2026 is in the pinned year, so neither the text nor the parts include a year.
    EXPECT_EQ(field.text(), QStringLiteral("Thu 31 Dec, 09:00"));
    EXPECT_EQ(indexOf(field, Part::year), -1);

    field.setCurrentSectionIndex(indexOf(field, Part::day));
    QTest::keyClick(&field, Qt::Key_Up);
    // Stepping the day over the year's end brings 2027 into view, shown after the month, and the
    // field grows to six parts.
    EXPECT_EQ(field.text(), QStringLiteral("Fri 1 Jan 2027, 09:00"));
    EXPECT_EQ(partsOf(field), "weekday Fri (5), day 1 (1), month Jan (1), year 2027 (2027), hour 9 (9), minute 00 (0)");
    EXPECT_EQ(field.part(field.currentSectionIndex()), Part::day) << "the keyboard stays on the day";

    // The year takes steps of its own, and this year's date drops it again.
    field.setCurrentSectionIndex(indexOf(field, Part::year));
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.date(), QDate(2028, 1, 1));
    QTest::keyClick(&field, Qt::Key_Down);
    QTest::keyClick(&field, Qt::Key_Down);
    // Two Downs take 2028 to 2027 and then to 2026. That is the pinned year, so the year leaves
    // the text and five parts remain.
    EXPECT_EQ(field.date(), QDate(2026, 1, 1));
    EXPECT_EQ(field.text(), QStringLiteral("Thu 1 Jan, 09:00"));
    EXPECT_EQ(indexOf(field, Part::year), -1);
    EXPECT_EQ(field.partCount(), 5);

    // A date in another year from the start shows its year.
    DateTimeField later(QDateTime(QDate(2027, 3, 5), QTime(14, 30)), twelveHour);
    later.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    later.setToday([] { return QDate(2026, 12, 10); });
    // A field built with a 2027 date shows its year from the start.
    EXPECT_EQ(later.text(), QStringLiteral("Fri 5 Mar 2027, 2:30 PM"));
}

// Up and Down leave the part they stepped highlighted, whatever the step
// carries over into: the day over a month's and a year's end (the year coming
// into view or going), the month over a year's end, the year back to this one
// (the highlight goes to the month), the hour over noon, AM and PM. The time
// stops at midnight and at the hour's end, as Qt's steps do, and keeps its
// highlight there too. The part is reached with Tab and Right, as a keyboard
// user reaches it; the text and highlight expected are written out.
TEST_F(FieldInAWindow, SteppingAPartKeepsItHighlightedOverEveryRollover) {
    using Part = DateTimeField::Part;
    struct Case {
        const QString& format;
        QDateTime from;
        Part part;
        Qt::Key key;
        const char* shown;
        const char* highlighted;
    };
    const auto at = [](int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min)); };
    // Some cases show stops rather than rollovers. 23:30 Up on the hour stays 23:30, and 10:00
    // Down on the minute stays 10:00. In twelve-hour format, 11:30 AM Up crosses noon to 12:30 PM.
    const Case cases[] = {
        {twentyFourHour, at(2026, 4, 30, 9, 0), Part::day, Qt::Key_Up, "Fri 1 May, 09:00", "1"},
        {twentyFourHour, at(2026, 12, 31, 9, 0), Part::day, Qt::Key_Up, "Fri 1 Jan 2027, 09:00", "1"},
        {twentyFourHour, at(2027, 1, 1, 9, 0), Part::day, Qt::Key_Down, "Thu 31 Dec, 09:00", "31"},
        {twelveHour, at(2026, 12, 31, 9, 0), Part::day, Qt::Key_Up, "Fri 1 Jan 2027, 9:00 AM", "1"},
        {twentyFourHour, at(2026, 12, 31, 9, 0), Part::weekday, Qt::Key_Up, "Fri 1 Jan 2027, 09:00", "Fri"},
        {twentyFourHour, at(2027, 1, 1, 9, 0), Part::weekday, Qt::Key_Down, "Thu 31 Dec, 09:00", "Thu"},
        {twentyFourHour, at(2026, 11, 30, 9, 0), Part::month, Qt::Key_Up, "Wed 30 Dec, 09:00", "Dec"},
        {twentyFourHour, at(2026, 12, 15, 9, 0), Part::month, Qt::Key_Up, "Fri 15 Jan 2027, 09:00", "Jan"},
        {twentyFourHour, at(2027, 1, 15, 9, 0), Part::month, Qt::Key_Down, "Tue 15 Dec, 09:00", "Dec"},
        {twentyFourHour, at(2027, 3, 5, 9, 0), Part::year, Qt::Key_Up, "Sun 5 Mar 2028, 09:00", "2028"},
        {twentyFourHour, at(2027, 3, 5, 9, 0), Part::year, Qt::Key_Down, "Thu 5 Mar, 09:00", "Mar"},
        {twentyFourHour, at(2026, 12, 31, 23, 30), Part::hour, Qt::Key_Up, "Thu 31 Dec, 23:30", "23"},
        {twentyFourHour, at(2026, 12, 31, 0, 30), Part::hour, Qt::Key_Down, "Thu 31 Dec, 00:30", "00"},
        {twentyFourHour, at(2026, 12, 31, 9, 59), Part::minute, Qt::Key_Up, "Thu 31 Dec, 09:59", "59"},
        {twentyFourHour, at(2026, 12, 31, 10, 0), Part::minute, Qt::Key_Down, "Thu 31 Dec, 10:00", "00"},
        {twelveHour, at(2026, 12, 31, 11, 30), Part::hour, Qt::Key_Up, "Thu 31 Dec, 12:30 PM", "12"},
        {twelveHour, at(2026, 12, 31, 23, 30), Part::hour, Qt::Key_Up, "Thu 31 Dec, 11:30 PM", "11"},
        {twelveHour, at(2026, 12, 31, 11, 30), Part::amPm, Qt::Key_Up, "Thu 31 Dec, 11:30 PM", "PM"},
        {twelveHour, at(2026, 12, 31, 23, 30), Part::amPm, Qt::Key_Down, "Thu 31 Dec, 11:30 AM", "AM"},
    };
    for (const Case& c : cases) {
        // Each case builds its own field inside the active window so it can take the keyboard. It
        // is deleted at the end of the case.
        auto* stepped = new DateTimeField(c.from, c.format, &window);
        stepped->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        stepped->setToday([] { return QDate(2026, 12, 10); });
        stepped->setGeometry(0, 90, 260, 24);
        stepped->show();
        SCOPED_TRACE(stepped->text().toStdString() + ", " + DateTimeField::partName(c.part).toStdString() +
                     (c.key == Qt::Key_Up ? " up" : " down"));
        // Entering with the Tab reason puts the cursor on the first part, as Tab from a neighbour
        // would.
        stepped->setFocus(Qt::TabFocusReason);
        // Right is pressed once for each part before the target. The month at index 2 needs two
        // presses.
        for (int i = indexOf(*stepped, c.part); i > 0; --i) QTest::keyClick(stepped, Qt::Key_Right);
        // The field draws its text in a child QLineEdit, whose selection is the highlighted part.
        QLineEdit* edit = stepped->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->hasSelectedText()) << "the part reached is highlighted";
        QTest::keyClick(stepped, c.key);
        QCoreApplication::processEvents(); // the year follows the date once Qt is done with the change
        EXPECT_EQ(stepped->text(), QString::fromUtf8(c.shown));
        // In the year Down case, 5 Mar 2027 becomes 5 Mar 2026. The year leaves the text, so the
        // highlight expected is "Mar".
        EXPECT_EQ(edit->selectedText(), QString::fromUtf8(c.highlighted));
        delete stepped;
    }
}

TEST_F(FieldInAWindow, EachPartReadsAsShownAndStandsWhereItIsDrawn) {
    field->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // 13:05 on 31 Dec 2026 is in the pinned year, so the six parts are weekday, day, month, hour,
    // minute and AM/PM.
    field->setDateTime(QDateTime(QDate(2026, 12, 31), QTime(13, 5)));
    field->setToday([] { return QDate(2026, 12, 10); });
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(field);
    ASSERT_EQ(group->childCount(), 6);
    QLineEdit* edit = field->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const QString shown = field->text();
    // Accessible rectangles are in screen coordinates, so the field's rectangle is mapped to
    // global coordinates too.
    const QRect whole(field->mapToGlobal(QPoint(0, 0)), field->size());

    struct Expected {
        const char* name;
        const char* text;
        int value;
    };
    // 13:05 in twelve-hour format reads hour "1" with PM valued 1. Thursday is weekday 4.
    const Expected expected[] = {{"weekday", "Thu", 4}, {"day", "31", 31},   {"month", "Dec", 12},
                                 {"hour", "1", 1},      {"minute", "05", 5}, {"AM/PM", "PM", 1}};
    // The search moves past each part's text, so the hour's "1" in "Thu 31 Dec, 1:05 PM" is found
    // after "Dec" and not inside "31".
    qsizetype searchFrom = 0;
    int rightOfLast = whole.left();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[i].name);
        QAccessibleInterface* part = group->child(i);
        EXPECT_EQ(part->text(QAccessible::Name), QString::fromUtf8(expected[i].name));
        QAccessibleTextInterface* text = part->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), QString::fromUtf8(expected[i].text));
        EXPECT_EQ(part->valueInterface()->currentValue().toInt(), expected[i].value);

        // Qt's own hit testing of the line edit lands inside the part's characters.
        const QRect own = part->rect();
        EXPECT_TRUE(whole.contains(own)) << "inside the field";
        // Each part starts no further left than the right edge of the one before, so the
        // rectangles run left to right.
        EXPECT_GE(own.left(), rightOfLast) << "after the part before it";
        // A part's rectangle must be narrower than a third of the field, so it cannot simply be
        // the whole field.
        EXPECT_LT(own.width(), whole.width() / 3);
        rightOfLast = own.right();
        const qsizetype start = shown.indexOf(QString::fromUtf8(expected[i].text), searchFrom);
        ASSERT_GE(start, 0);
        searchFrom = start + qsizetype(std::strlen(expected[i].text));
        // The centre of the part's rectangle, mapped into the line edit, must hit a cursor
        // position from the start to the end of that part's characters in the shown text.
        const int hit = edit->cursorPositionAt(edit->mapFromGlobal(own.center()));
        EXPECT_GE(hit, start);
        EXPECT_LE(hit, searchFrom);
    }
}

} // namespace
} // namespace bramlo
