#!/usr/bin/python3
"""What a keyboard reaches in the menu panel, as a screen reader meets it.

The program runs with its sample data inside scripts/with-desktop with the
accessibility bus; keys are real (xdotool), the tree is read with pyatspi, and
dates are checked against Python's own calendar. Usage:
keyboard_reach_test.py BRAMLO [unittest args]. Every wait is bounded.
"""

import calendar
import datetime
import os
import sys
import unittest

import pyatspi

import accessibility_test as a11y
from accessibility_test import Bramlo, key, listen_for, role, showing, states, wait_for, walk

MONTHS = list(calendar.month_abbr)  # "", "Jan", ... "Dec"
WEEKDAYS = list(calendar.day_abbr)  # "Mon", ... "Sun"


def part_text(part):
    return part.queryText().getText(0, -1)


def part_value(part):
    return int(part.queryValue().currentValue)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


class DateTests(unittest.TestCase):
    """The editor's date from the keyboard: on past the end of a month and a year."""

    def setUp(self):
        self.bramlo = Bramlo("-BramloUITestOpenPanel", "YES")
        b = self.bramlo
        b.panel()
        b.wait_focus("Quick add")
        key("Tab")
        b.wait_focus("New reminder")
        key("Return")
        b.wait_focus("Title")
        key("Tab", "Tab")
        self.field = b.wait_focus("weekday").parent

    def tearDown(self):
        self.bramlo.close()

    def parts(self):
        return {self.field.getChildAtIndex(i).name: self.field.getChildAtIndex(i)
                for i in range(self.field.childCount)}

    def shown_date(self):
        """The date the parts show; the year is this year's while no year part shows."""
        parts = self.parts()
        year = part_value(parts["year"]) if "year" in parts else datetime.date.today().year
        return datetime.date(year, part_value(parts["month"]), part_value(parts["day"]))

    def shows(self, wanted):
        """Whether the field shows `wanted`, with its year exactly when that isn't this year."""
        return (self.shown_date() == wanted
                and ("year" in self.parts()) == (wanted.year != datetime.date.today().year))

    def check_parts_read_as_shown(self):
        parts = self.parts()
        shown = self.shown_date()
        self.assertEqual(part_text(parts["weekday"]), WEEKDAYS[shown.weekday()])
        self.assertEqual(part_value(parts["weekday"]), shown.isoweekday())
        self.assertEqual(part_text(parts["month"]), MONTHS[shown.month])
        self.assertEqual(part_text(parts["day"]), str(shown.day))
        if "AM/PM" in parts:
            self.assertIn((part_text(parts["AM/PM"]), part_value(parts["AM/PM"])), (("AM", 0), ("PM", 1)))
        # Each part stands apart, left to right inside the field, so a magnifier can follow it.
        fx, fy, fw, fh = extents(self.field)
        boxes = [extents(self.field.getChildAtIndex(i)) for i in range(self.field.childCount)]
        for (x, y, w, h), name in zip(boxes, parts):
            self.assertTrue(fx <= x and x + w <= fx + fw and fy <= y and y + h <= fy + fh, (name, boxes, fx, fw))
            self.assertLess(w, fw / 3, name)
        lefts = [x for x, _, _, _ in boxes]
        self.assertEqual(lefts, sorted(lefts))
        self.assertEqual(len(set(lefts)), len(lefts), boxes)

    def test_the_day_and_month_step_on_into_the_next_month_and_year_and_each_part_reads_as_shown(self):
        b = self.bramlo
        self.check_parts_read_as_shown()
        start = self.shown_date()

        # Day by day past the end of the month: the first of the next.
        key("Right")
        b.wait_focus("day")
        last = calendar.monthrange(start.year, start.month)[1]
        steps = last - start.day + 1
        key(*["Up"] * steps)
        wanted = start + datetime.timedelta(days=steps)
        wait_for(lambda: self.shows(wanted), f"the date to reach {wanted}")
        self.assertEqual(b.focused_name(), "day")
        self.check_parts_read_as_shown()

        # Twelve months on: the same day next year, with the year shown and the keyboard still on the month.
        key("Right")
        b.wait_focus("month")
        key(*["Up"] * 12)
        next_year = wanted.replace(year=wanted.year + 1)
        wait_for(lambda: self.shows(next_year), f"the date to reach {next_year}")
        self.assertIn(str(next_year.year), self.field.description)
        self.assertEqual([self.field.getChildAtIndex(i).name for i in range(4)], ["weekday", "day", "month", "year"])
        b.wait_focus("month")
        self.check_parts_read_as_shown()

        # And back, on to before the start: this year's date drops the year again.
        key(*["Down"] * 12)
        wait_for(lambda: self.shows(wanted), f"the date back at {wanted}")
        b.wait_focus("month")
        key(*["Down"] * 12)
        a_year_before = wanted.replace(year=wanted.year - 1)
        wait_for(lambda: self.shows(a_year_before), f"the date back at {a_year_before}")
        b.wait_focus("month")
        self.check_parts_read_as_shown()


DEMO_TODOS = ["Buy oat milk", "Book the dentist", "Renew passport", "Water the plants"]


class MovesAndReturnsTests(unittest.TestCase):
    def setUp(self):
        self.bramlo = Bramlo("-BramloUITestOpenPanel", "YES")
        self.panel = self.bramlo.panel()
        self.bramlo.wait_focus("Quick add")

    def tearDown(self):
        self.bramlo.close()

    def todo_titles(self):
        rows = [n for n in walk(self.panel) if role(n) == pyatspi.ROLE_LIST_ITEM and showing(n)
                and n.parent.name == "Todos"]
        return [next(t for t in DEMO_TODOS if t in r.name) for r in rows]

    def position_of_focus(self):
        node = self.bramlo.focused()
        return node.parent.getIndexInParent() if node is not None else None

    def test_a_todo_moves_with_alt_arrows_and_its_menu_and_a_reader_hears_where_it_went(self):
        b = self.bramlo
        box = "Mark Buy oat milk as done"
        for _ in range(40):
            if b.focused_name() == box:
                break
            key("Tab")
        b.wait_focus(box)
        self.assertEqual(self.position_of_focus(), 0)

        cases = [
            # keys, the order after them, the place of the row with the keyboard
            (["alt+Up"], DEMO_TODOS, 0),  # the first goes no higher
            (["alt+Down"], ["Book the dentist", "Buy oat milk", "Renew passport", "Water the plants"], 1),
            (["alt+Down"], ["Book the dentist", "Renew passport", "Buy oat milk", "Water the plants"], 2),
            (["alt+Up"], ["Book the dentist", "Buy oat milk", "Renew passport", "Water the plants"], 1),
        ]
        for keys, order, place in cases:
            with self.subTest(keys=keys, place=place):
                # The box with the keyboard says so at its new place.
                _, event = listen_for(
                    "object:state-changed:focused",
                    lambda e: e.detail1 == 1 and e.source.name == box and e.source.parent.getIndexInParent() == place,
                    lambda: key(*keys))
                if place != 0:
                    self.assertIsNotNone(event, "no focus event at the new place")
                wait_for(lambda: self.todo_titles() == order, f"the to-dos in the order {order}")
                b.wait_focus(box)
                self.assertEqual(self.position_of_focus(), place)

        # The row's menu says the same and does the same.
        key("shift+F10")
        items = wait_for(lambda: [n.name for w in b.windows() for n in walk(w)
                                  if role(n) == pyatspi.ROLE_MENU_ITEM and showing(n)], "the row's menu")
        self.assertEqual(items, ["Mark as done", "Move up", "Move down", "Delete"])
        b.wait_focus("Mark as done")
        key("Down")
        b.wait_focus("Move up")
        key("Return")
        wait_for(lambda: self.todo_titles() == DEMO_TODOS, "the to-do back on top")
        b.wait_focus(box)
        self.assertEqual(self.position_of_focus(), 0)

    def test_save_gives_the_keyboard_back_to_the_row_it_edited(self):
        b = self.bramlo
        key("Tab", "Tab")
        first = b.focused()
        self.assertEqual(role(first), pyatspi.ROLE_CHECK_BOX)
        title = first.parent.name
        key("Menu")
        b.wait_focus("Edit\u2026")
        key("Return")
        field = b.wait_focus("Title")
        key("End")
        for letter in " now":
            key("space" if letter == " " else letter)
        wait_for(lambda: field.queryText().getText(0, -1).endswith(" now"), "the changed title")
        new_title = field.queryText().getText(0, -1)
        key("Return")
        focused = b.wait_focus(f"Mark {new_title} as done")
        self.assertEqual(role(focused), pyatspi.ROLE_CHECK_BOX)
        self.assertIn(new_title, focused.parent.name)
        self.assertNotEqual(title, focused.parent.name)


if __name__ == "__main__":
    a11y.PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
