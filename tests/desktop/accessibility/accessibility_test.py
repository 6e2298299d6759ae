#!/usr/bin/python3
"""Bramlo as a screen reader and a keyboard-only user meet it.

Runs inside scripts/with-desktop with the accessibility bus (at-spi): the
program runs with its sample data, the tree is read over AT-SPI with pyatspi,
keys are real (xdotool). Usage: accessibility_test.py BRAMLO [unittest args].
Every wait is bounded; nothing here depends on how fast the machine is.
"""

import os
import subprocess
import sys
import time
import unittest

import pyatspi
from gi.repository import GLib

PROGRAM = None
WAIT_SECONDS = 20


def wait_for(condition, what):
    """Polls `condition` until it gives something true; fails after WAIT_SECONDS."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("gave up waiting for " + what)
        time.sleep(0.05)


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def walk(node):
    """Every element under `node`, depth first, `node` included."""
    if node is None:
        return
    yield node
    for index in range(node.childCount):
        try:
            child = node.getChildAtIndex(index)
        except Exception:  # the element went while we looked
            continue
        yield from walk(child)


def role(node):
    return node.getRole()


def states(node):
    return set(node.getState().getStates())


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            action.doAction(i)
            return
    raise AssertionError(f"{node.name!r} has no action {name!r}")


def showing(node):
    return pyatspi.STATE_SHOWING in states(node)


def opens_menu(node):
    """Whether a button says it opens a menu. Qt 6.4's bridge passes no has-popup
    state on to AT-SPI; the menu button's role name is what tells it there."""
    return role(node) == pyatspi.ROLE_PUSH_BUTTON and node.getLocalizedRoleName() == "button menu"


class Bramlo:
    """One run of the program with the sample data, and its accessible application."""

    def __init__(self, *options, environment=None):
        # The accessibility bus and its registry start on first use: have them up before
        # the program looks for them, or it may run without them.
        wait_for(lambda: pyatspi.Registry.getDesktop(0) is not None, "the accessibility registry")
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="en_US.UTF-8", **(environment or {}))
        args = [PROGRAM, "-BramloUITestMode", "YES", *options]
        self.process = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.app = wait_for(self._find_app, "Bramlo on the accessibility bus")

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == self.process.pid and app.childCount:
                    return app
            except Exception:
                continue
        return None

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(timeout=WAIT_SECONDS)

    def windows(self):
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def find(self, predicate, what, under=None):
        """The first showing element that `predicate` accepts, waited for."""

        def look():
            roots = [under] if under is not None else self.windows()
            for root in roots:
                for node in walk(root):
                    try:
                        if predicate(node) and showing(node):
                            return node
                    except Exception:
                        continue
            return None

        return wait_for(look, what)

    def named(self, name, atspi_role, under=None):
        return self.find(lambda n: n.name == name and role(n) == atspi_role, f"{name!r} ({atspi_role})", under)

    def focused(self):
        """The innermost element with the keyboard (a holder reports its proxy's focus too)."""
        found = None
        for window in self.windows():
            for node in walk(window):
                try:
                    if pyatspi.STATE_FOCUSED in states(node):
                        found = node
                except Exception:
                    continue
        return found

    def focused_name(self):
        node = self.focused()
        return node.name if node is not None else None

    def wait_focus(self, name):
        try:
            return wait_for(lambda: self.focused_name() == name and self.focused(), f"the keyboard on {name!r}")
        except AssertionError as failure:
            raise AssertionError(f"{failure}; it is on {self.focused_name()!r}") from None

    def panel(self):
        return self.find(
            lambda n: role(n) == pyatspi.ROLE_FRAME and any(role(c) == pyatspi.ROLE_LIST_ITEM for c in walk(n)),
            "the menu panel's window",
        )


def x_focus():
    """The X window with the input focus, as xdotool names it."""
    return subprocess.run(["xdotool", "getwindowfocus", "-f"], capture_output=True, text=True).stdout.strip()


def is_mapped(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    return "IsViewable" in info or "IsUnviewable" in info


class KeyboardHolder:
    """Another program's window that has the keyboard before Bramlo is handed it."""

    def __init__(self):
        self.process = subprocess.Popen(
            ["xmessage", "-name", "bramlo-keyboard-holder", "-geometry", "+40+40", "Another window"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--classname",
                                "bramlo-keyboard-holder"], check=True, capture_output=True, text=True)
        self.window = found.stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True)

    def has_keyboard(self):
        return x_focus() == self.window

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=WAIT_SECONDS)


def listen_for(event_type, accept, start):
    """Registers for `event_type`, runs `start`, and returns the first event `accept` takes."""
    found = []
    loop = GLib.MainLoop()

    def on_event(event):
        try:
            if accept(event):
                found.append(event)
                loop.quit()
        except Exception:
            pass

    def give_up():
        loop.quit()
        return False

    pyatspi.Registry.registerEventListener(on_event, event_type)
    try:
        result = start()
        GLib.timeout_add_seconds(WAIT_SECONDS, give_up)
        loop.run()
    finally:
        pyatspi.Registry.deregisterEventListener(on_event, event_type)
    return result, (found[0] if found else None)


def events_during(event_types, start, done):
    """Registers for `event_types`, runs `start`, and collects (type, source name,
    detail1) of each event until `done(collected)` holds or WAIT_SECONDS pass.
    The name is None for a source already gone, which nobody can read any more."""
    collected = []
    loop = GLib.MainLoop()

    def on_event(event):
        try:
            role(event.source)
            name = event.source.name
        except Exception:  # the source went while we looked
            name = None
        collected.append((event.type, name, event.detail1))
        if done(collected):
            loop.quit()

    def give_up():
        loop.quit()
        return False

    pyatspi.Registry.registerEventListener(on_event, *event_types)
    try:
        start()
        GLib.timeout_add_seconds(WAIT_SECONDS, give_up)
        loop.run()
    finally:
        pyatspi.Registry.deregisterEventListener(on_event, *event_types)
    return collected


class PeekTests(unittest.TestCase):
    def tearDown(self):
        self.bramlo.close()

    def test_the_peek_is_announced_as_a_notification_and_offers_its_buttons(self):
        def announcement(event):
            return (
                event.detail1 == 1
                and role(event.source) == pyatspi.ROLE_NOTIFICATION
                and event.source.name.startswith("Bramlo: ")
            )

        self.bramlo, event = listen_for(
            "object:state-changed:showing", announcement, lambda: Bramlo("-BramloUITestPeek", "YES")
        )
        self.assertIsNotNone(event, "no notification appeared with the peek")
        # The buddy's line is picked at random; the reminder's note follows it.
        self.assertRegex(event.source.name, r"^Bramlo: .*Send that email.*\. The one to Quenna about Friday's launch$")

        b = self.bramlo
        buddy = b.named("Bramlo", pyatspi.ROLE_PUSH_BUTTON)
        self.assertEqual(buddy.description, "Your reminder buddy")
        self.assertIn("Press", actions(buddy))
        for name in ("Done", "Snooze", "Open"):
            button = b.named(name, pyatspi.ROLE_PUSH_BUTTON)
            self.assertIn("Press", actions(button))
            self.assertIn(pyatspi.STATE_FOCUSABLE, states(button))
        # The chip, the buddy's line and the note read as text.
        b.named("1 more reminders waiting", pyatspi.ROLE_LABEL)
        b.named("The one to Quenna about Friday's launch", pyatspi.ROLE_LABEL)
        b.find(lambda n: role(n) == pyatspi.ROLE_LABEL and "Send that email" in n.name, "the buddy's line")
        # The bubble's dots are decoration: the bubble holds its card and nothing else.
        done = b.named("Done", pyatspi.ROLE_PUSH_BUTTON)
        pills, content = done.parent, done.parent.parent
        card = content.parent
        bubble = card.parent
        self.assertEqual([bubble.getChildAtIndex(i) for i in range(bubble.childCount)], [card])
        self.assertIn(pills, [content.getChildAtIndex(i) for i in range(content.childCount)])

    def test_the_hot_key_hands_the_keyboard_to_the_peek_where_tab_moves_and_return_presses_done(self):
        self.bramlo = Bramlo("-BramloUITestPeek", "YES")
        b = self.bramlo
        b.named("Done", pyatspi.ROLE_PUSH_BUTTON)
        self.assertIsNone(b.focused(), "a peek never takes the keyboard by itself")

        key("alt+space")
        b.wait_focus("Done")
        key("Tab")
        b.wait_focus("Snooze")
        key("Tab")
        b.wait_focus("Open")
        key("shift+Tab")
        b.wait_focus("Snooze")
        # Return is Done's wherever the keyboard is; Snooze would have opened its menu instead.
        key("Return")
        wait_for(lambda: not any(n.name == "Done" and showing(n) for w in b.windows() for n in walk(w)),
                 "the bubble to answer Done")
        self.assertFalse(
            any(role(n) == pyatspi.ROLE_MENU_ITEM and showing(n) for w in b.windows() for n in walk(w)),
            "the snooze menu opened",
        )


    def test_escape_gives_the_keyboard_back_and_a_reminder_quick_add_pushed_out_comes_back(self):
        holder = KeyboardHolder()
        self.addCleanup(holder.close)
        self.bramlo = Bramlo("-BramloUITestPeek", "YES")
        b = self.bramlo
        note = "The one to Quenna about Friday's launch"
        b.named("Done", pyatspi.ROLE_PUSH_BUTTON)
        self.assertTrue(holder.has_keyboard(), "a peek never takes the keyboard by itself")

        # Escape from the peek's buttons: the keyboard goes back, the reminder stays.
        key("alt+space")
        b.wait_focus("Done")
        key("Tab")
        b.wait_focus("Snooze")
        key("Escape")
        wait_for(holder.has_keyboard, "the keyboard back with the window that had it")
        wait_for(lambda: b.focused() is None, "the peek to let go of the keyboard")
        b.named("Done", pyatspi.ROLE_PUSH_BUTTON)
        b.named(note, pyatspi.ROLE_LABEL)

        # Handed over again and swapped for quick add: Escape there ends quick
        # add, and the reminder, never answered, peeks again without the keyboard.
        key("alt+space")
        b.wait_focus("Done")
        key("alt+space")
        b.wait_focus("Quick add")

        def the_reminder_again(event):
            return (event.detail1 == 1 and role(event.source) == pyatspi.ROLE_NOTIFICATION
                    and event.source.name.endswith(note))

        _, event = listen_for("object:state-changed:showing", the_reminder_again, lambda: key("Escape"))
        self.assertIsNotNone(event, "the reminder did not peek again after quick add")
        b.named("Done", pyatspi.ROLE_PUSH_BUTTON)
        wait_for(holder.has_keyboard, "the keyboard back with the window that had it after quick add")
        self.assertIsNone(b.focused())


    def test_the_peeks_snooze_menu_opens_on_its_first_item_from_the_keyboard(self):
        self.bramlo = Bramlo("-BramloUITestPeek", "YES")
        b = self.bramlo
        b.named("Done", pyatspi.ROLE_PUSH_BUTTON)
        key("alt+space")
        b.wait_focus("Done")
        key("Tab")
        b.wait_focus("Snooze")
        _, event = listen_for("object:state-changed:focused", lambda e: e.detail1 == 1 and e.source.name == "5 minutes",
                              lambda: key("space"))
        self.assertIsNotNone(event, "the snooze menu's first item did not take the keyboard")
        self.assertEqual(role(event.source), pyatspi.ROLE_MENU_ITEM)
        key("Escape")
        b.wait_focus("Snooze")

    def test_open_from_the_keyboard_hands_the_keyboard_on_to_the_panel(self):
        holder = KeyboardHolder()
        self.addCleanup(holder.close)
        self.bramlo = Bramlo("-BramloUITestPeek", "YES")
        b = self.bramlo
        b.named("Done", pyatspi.ROLE_PUSH_BUTTON)
        key("alt+space")
        b.wait_focus("Done")
        peek = x_focus()
        key("Tab", "Tab")
        b.wait_focus("Open")
        key("space")
        opened = wait_for(lambda: x_focus() not in (peek, holder.window) and x_focus(), "the panel's window")
        # A window manager manages no pop-up: it leaves the keyboard with the
        # peek when the panel opens, as this does, until the peek goes. The
        # peek steps aside for the panel by itself, so it may be gone already,
        # and then there is nothing to focus.
        subprocess.run(["xdotool", "windowfocus", peek], check=False, stderr=subprocess.DEVNULL)
        panel = b.panel()
        wait_for(lambda: not is_mapped(peek), "the peek to go")
        wait_for(lambda: x_focus() == opened, "the keyboard with the panel once the peek went")
        self.assertFalse(holder.has_keyboard())
        key("x")
        field = b.find(lambda n: role(n) == pyatspi.ROLE_TEXT and n.name == "Quick add", "quick add", panel)
        wait_for(lambda: field.queryText().getText(0, -1) == "x", "what is typed to reach quick add")
        self.assertTrue(showing(panel))


DEMO_REMINDERS = ["Call the bank", "Send the quarterly report", "Team standup", "Pay rent"]
DEMO_TODOS = ["Buy oat milk", "Book the dentist", "Renew passport", "Water the plants"]
REMINDER_ROW_STOPS = ["Mark {} as done", "Snooze {}", "Delete {}"]
TODO_ROW_STOPS = ["Mark {} as done", "Due date {}", "Delete {}"]


class PanelTests(unittest.TestCase):
    def setUp(self):
        self.bramlo = Bramlo("-BramloUITestOpenPanel", "YES")
        self.panel = self.bramlo.panel()

    def tearDown(self):
        self.bramlo.close()

    def rows(self):
        return [n for n in walk(self.panel) if role(n) == pyatspi.ROLE_LIST_ITEM and showing(n)]

    def reminder_order(self):
        """The demo reminders in the order the panel lists them. The report
        moves to tomorrow after 16:00, so late on a day before a weekday it
        comes after the standup instead of before."""
        names = [r.name for r in self.rows()]
        return sorted(DEMO_REMINDERS, key=lambda title: next(i for i, n in enumerate(names) if title in n))

    def row_titled(self, title):
        return self.bramlo.find(
            lambda n: role(n) == pyatspi.ROLE_LIST_ITEM and title in n.name, f"the row of {title!r}", self.panel
        )

    def test_the_panel_reads_with_its_labels_roles_states_and_actions(self):
        b = self.bramlo
        header = b.find(lambda n: role(n) == pyatspi.ROLE_LABEL and "waiting" in n.name, "the header", self.panel)
        self.assertRegex(header.name, r"^(Good morning|Good afternoon|Good evening|Hello, night owl), "
                                      r"4 waiting · 2 overdue$")
        self.assertEqual(header.childCount, 0, "the greeting and summary read as one element")
        b.named("Reminders, 4", pyatspi.ROLE_HEADING, self.panel)
        b.named("Todos, 3", pyatspi.ROLE_HEADING, self.panel)
        for name in ("New reminder", "Settings", "More buddies", "Quit"):
            button = b.named(name, pyatspi.ROLE_PUSH_BUTTON, self.panel)
            self.assertIn(pyatspi.STATE_FOCUSABLE, states(button), name)
            self.assertIn("Press", actions(button), name)
        field = b.find(lambda n: role(n) == pyatspi.ROLE_TEXT, "quick add", self.panel)
        self.assertIn(pyatspi.STATE_FOCUSED, states(field))

        cases = [
            # row title, what it reads, its actions, its done-box, ticked
            ("Call the bank", "High priority, Call the bank, 40 min late", ["Edit", "Snooze", "Delete"],
             "Mark Call the bank as done", False),
            ("Buy oat milk", "Buy oat milk", ["Delete", "Due date"], "Mark Buy oat milk as done", False),
            ("Book the dentist", "Book the dentist, Yesterday", ["Delete", "Due date"],
             "Mark Book the dentist as done", False),
            ("Water the plants", "Water the plants, done", ["Delete", "Due date"],
             "Mark Water the plants as not done", True),
        ]
        for title, reads, row_actions, box_name, ticked in cases:
            with self.subTest(row=title):
                row = self.row_titled(title)
                self.assertEqual(row.name, reads)
                self.assertEqual(actions(row), row_actions)
                box = row.getChildAtIndex(0)
                self.assertEqual(role(box), pyatspi.ROLE_CHECK_BOX)
                self.assertEqual(box.name, box_name)
                self.assertEqual(box.parent.name, row.name, "the box is the row's child")
                self.assertEqual(pyatspi.STATE_CHECKED in states(box), ticked)

        # Each section's rows are the items of a list, so a reader can say "2 of 4".
        for section, titles in (("Reminders", self.reminder_order()), ("Todos", DEMO_TODOS)):
            with self.subTest(section=section):
                rows = [self.row_titled(title) for title in titles]
                listing = rows[0].parent
                self.assertEqual(role(listing), pyatspi.ROLE_LIST)
                self.assertEqual(listing.name, section)
                self.assertEqual(listing.childCount, len(titles))
                self.assertEqual([row.getIndexInParent() for row in rows], list(range(len(titles))))
                self.assertTrue(all(row.parent.name == section for row in rows))
        described = [n for n in walk(self.panel) if n.description and n.description in n.name]
        self.assertEqual([(n.name, n.description) for n in described], [], "descriptions that repeat the name")

    def test_row_actions_reach_what_the_hover_controls_do(self):
        b = self.bramlo
        do_action(self.row_titled("Pay rent"), "Delete")
        wait_for(lambda: not any("Pay rent" in r.name for r in self.rows()), "Pay rent to go")
        do_action(self.row_titled("Buy oat milk"), "Delete")
        wait_for(lambda: not any("Buy oat milk" in r.name for r in self.rows()), "Buy oat milk to go")
        b.named("Reminders, 3", pyatspi.ROLE_HEADING, self.panel)
        b.named("Todos, 2", pyatspi.ROLE_HEADING, self.panel)
        header = b.find(lambda n: role(n) == pyatspi.ROLE_LABEL and "waiting" in n.name, "the header", self.panel)
        wait_for(lambda: header.name.endswith("3 waiting · 2 overdue"), "the header to follow the lists")

    def test_tab_reaches_every_control_in_reading_order(self):
        b = self.bramlo
        # From quick add, where the panel opens: the "+" beside it, the rows, the footer, and round.
        expected = ["New reminder"]
        for title in self.reminder_order():
            expected += [stop.format(title) for stop in REMINDER_ROW_STOPS]
        for title in ["Buy oat milk", "Book the dentist", "Renew passport"]:
            expected += [stop.format(title) for stop in TODO_ROW_STOPS]
        expected += ["Mark Water the plants as not done", "Due date Water the plants", "Delete Water the plants"]
        expected += ["Settings", "More buddies", "Quit", "Quick add"]
        for name in expected:
            key("Tab")
            b.wait_focus(name)
        # The controls of a row the keyboard is on are its children while they show.
        key("Tab", "Tab", "Tab", "Tab")
        row = self.row_titled("Call the bank")
        b.wait_focus("Delete Call the bank")
        controls = [row.getChildAtIndex(i) for i in range(row.childCount)]
        self.assertEqual([c.name for c in controls],
                         ["Mark Call the bank as done", "Snooze Call the bank", "Delete Call the bank"])
        self.assertEqual([c.description for c in controls if c.description and c.description in c.name], [],
                         "descriptions that repeat the name")
        key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
        b.wait_focus("Quick add")

    def test_the_keyboard_operates_the_rows_and_stays_on_them(self):
        b = self.bramlo
        order = self.reminder_order()
        # Space ticks a to-do; the keyboard stays on its box.
        for _ in range(1 + 4 * 3 + 1):
            key("Tab")
        b.wait_focus("Mark Buy oat milk as done")
        key("space")
        b.wait_focus("Mark Buy oat milk as not done")

        # Delete with Space: the keyboard goes to the row that takes its place.
        key("shift+Tab")
        b.wait_focus("Delete Pay rent")
        key("shift+Tab", "shift+Tab")
        b.wait_focus("Mark Pay rent as done")
        key("Tab", "Tab")
        b.wait_focus("Delete Pay rent")
        key("space")
        wait_for(lambda: not any("Pay rent" in r.name for r in self.rows()), "Pay rent to go")
        b.wait_focus("Mark Buy oat milk as not done")

        # Snooze from the keyboard: its menu, then a choice, and the keyboard
        # stays on the row. Back to the row before, and one more when that is
        # the report.
        key("shift+Tab", "shift+Tab", "shift+Tab")
        before = [title for title in order if title != "Pay rent"][-1]
        b.wait_focus(f"Mark {before} as done")
        if before != "Team standup":
            key("shift+Tab", "shift+Tab", "shift+Tab")
        b.wait_focus("Mark Team standup as done")
        key("Tab")
        snooze = b.wait_focus("Snooze Team standup")
        self.assertTrue(opens_menu(snooze), "Snooze says it opens a menu")
        self.assertLessEqual({pyatspi.STATE_EXPANDABLE, pyatspi.STATE_COLLAPSED}, states(snooze),
                             "Snooze says it opens something, and that it is closed")
        # The menu's first item takes the keyboard, so a screen reader reads it; Return picks it.
        _, event = listen_for("object:state-changed:focused", lambda e: e.detail1 == 1 and e.source.name == "5 minutes",
                              lambda: key("space"))
        self.assertIsNotNone(event, "the snooze menu's first item did not take the keyboard")
        self.assertEqual(role(event.source), pyatspi.ROLE_MENU_ITEM)
        b.wait_focus("5 minutes")
        key("Return")
        # Five minutes from a moment ago: the row counts whole minutes still to go.
        wait_for(lambda: any(r.name in ("Team standup, in 5 min, Weekdays", "Team standup, in 4 min, Weekdays")
                             for r in self.rows()), "Team standup snoozed")
        b.wait_focus("Snooze Team standup")

        # The due date of a to-do from the keyboard.
        for _ in range(40):
            if b.focused_name() == "Mark Renew passport as done":
                break
            key("Tab")
        b.wait_focus("Mark Renew passport as done")
        key("Tab")
        self.assertTrue(opens_menu(b.wait_focus("Due date Renew passport")), "Due date says it opens a menu")
        key("Return")
        b.wait_focus("Today")
        key("Return")
        wait_for(lambda: any(r.name == "Renew passport, Today" for r in self.rows()), "Renew passport due today")
        # Back on the button whose menu it was.
        b.wait_focus("Due date Renew passport")

    def test_a_snooze_from_the_keyboard_keeps_the_keyboard_on_the_row(self):
        b = self.bramlo
        # The overdue reminder goes to the upcoming list: for a moment its row is gone.
        self.assertIn("late", self.rows()[0].name)
        cases = [
            # presses of Down in the snooze menu (it opens on its first item), what the row then says
            (0, ("High priority, Call the bank, in 5 min", "High priority, Call the bank, in 4 min")),
            # (in the small hours "tomorrow" is the morning of the day already begun)
            (3, ("High priority, Call the bank, Tomorrow 9:00\u202fAM", "High priority, Call the bank, Today 9:00\u202fAM")),
        ]
        key("Tab", "Tab")
        b.wait_focus("Mark Call the bank as done")
        key("Tab")
        for downs, reads in cases:
            with self.subTest(downs=downs):
                # Back on the button whose menu it was, after each snooze.
                b.wait_focus("Snooze Call the bank")
                key("space")
                b.find(lambda n: role(n) == pyatspi.ROLE_MENU_ITEM and n.name == "5 minutes", "the snooze menu",
                       b.app)
                key(*["Down"] * downs, "Return")
                try:
                    wait_for(lambda: any(r.name in reads for r in self.rows()), "Call the bank snoozed")
                except AssertionError as error:
                    raise AssertionError(f"{error}; the rows read {[r.name for r in self.rows()]}") from None
                b.wait_focus("Snooze Call the bank")

    def test_shift_f10_opens_a_rows_menu_as_the_menu_key_does_and_escape_closes_only_the_menu(self):
        b = self.bramlo
        first = self.reminder_order()[0]
        reminder_menu = ["Edit\u2026", "Done", "Snooze", "Delete"]
        cases = [
            # the key, Tab presses from quick add, where they lead, the menu that opens
            ("Menu", 2, f"Mark {first} as done", reminder_menu),
            ("shift+F10", 2, f"Mark {first} as done", reminder_menu),
            ("shift+F10", 3, f"Snooze {first}", reminder_menu),
            ("shift+F10", 1 + 4 * 3 + 1, "Mark Buy oat milk as done", ["Mark as done", "Move down", "Delete"]),
        ]

        def menu_items():
            return [n.name for w in b.windows() for n in walk(w) if role(n) == pyatspi.ROLE_MENU_ITEM and showing(n)]

        for pressed, tabs, stop, items in cases:
            with self.subTest(key=pressed, on=stop):
                b.wait_focus("Quick add")
                key(*["Tab"] * tabs)
                b.wait_focus(stop)
                key(pressed)
                self.assertEqual(wait_for(menu_items, "the row's menu"), items)
                key("Escape")
                wait_for(lambda: not menu_items(), "the menu to close")
                b.wait_focus(stop)
                self.assertTrue(showing(self.panel), "Escape closed the panel with the menu")
                key(*["shift+Tab"] * tabs)
        # With no menu open, Escape closes the panel.
        key("Escape")
        wait_for(lambda: not showing(self.panel), "the panel to close")


    def reach(self, name, keys="Tab"):
        """Presses `keys` until `name` has the keyboard."""
        b = self.bramlo
        for _ in range(60):
            if b.focused_name() == name:
                return
            before = b.focused_name()
            key(keys)
            wait_for(lambda: b.focused_name() != before, f"the keyboard to move on from {before!r}")
        raise AssertionError(f"{keys} never reached {name!r}")

    def test_the_keyboard_goes_straight_to_where_a_rebuilding_action_ends(self):
        b = self.bramlo
        edited = self.reminder_order()[1]
        self.assertNotEqual(edited, "Call the bank")

        def box_after(title):
            """The done-box of the row listed after `title`'s, which takes its place when it goes."""
            names = [r.name for r in self.rows()]
            at = next(i for i, n in enumerate(names) if title in n)
            return "Mark {} as done".format(next(t for t in DEMO_REMINDERS + DEMO_TODOS if t in names[at + 1]))

        cases = [
            # where the keyboard starts, keys that open a menu there, the keys
            # whose focus events are recorded, where the keyboard ends
            # An overdue reminder snoozed leaves one list a moment before it joins the other.
            ("Snooze Call the bank", ["space"], ["Return"], "Snooze Call the bank"),
            ("Mark Buy oat milk as done", [], ["alt+Down"], "Mark Buy oat milk as done"),
            ("Mark Buy oat milk as done", [], ["alt+Up"], "Mark Buy oat milk as done"),
            ("Mark Buy oat milk as done", ["Menu", "Down"], ["Return"], "Mark Buy oat milk as done"),  # Move down
            ("Mark Buy oat milk as done", ["Menu", "Down"], ["Return"], "Mark Buy oat milk as done"),  # Move up
            ("Due date Buy oat milk", ["space"], ["Return"], "Due date Buy oat milk"),
            ("Mark Buy oat milk as done", [], ["space"], "Mark Buy oat milk as not done"),
            ("Delete Call the bank", [], ["space"], lambda: box_after("Call the bank")),
            (f"Mark {edited} as done", ["Menu"], ["Return"], "Title"),  # Edit…
            ("Title", [], ["Return"], f"Mark {edited} as done"),  # Save
            (f"Mark {edited} as done", ["Menu"], ["Return"], "Title"),
            ("Cancel", [], ["space"], f"Mark {edited} as done"),
            (f"Mark {edited} as done", ["Menu"], ["Return"], "Title"),
            ("Delete", [], ["space"], "Quick add"),
        ]
        for start, opening, keys, ends in cases:
            with self.subTest(start=start, keys=keys):
                self.reach(start)
                ends = ends() if callable(ends) else ends
                if opening:
                    key(*opening)
                    wait_for(lambda: role(b.focused()) == pyatspi.ROLE_MENU_ITEM, "the menu")
                focused = events_during(["object:state-changed:focused"], lambda: key(*keys),
                                        lambda c: any(on == 1 and name == ends for _, name, on in c))
                # A closing menu's items may report themselves as they go; gone
                # by the time anyone asks, nothing of them can be read out.
                stops = [name for _, name, on in focused if on == 1 and name is not None]
                self.assertIn(ends, stops, f"the keyboard never announced on {ends!r}")
                # The control it came from may be announced again first (a
                # menu hands the keyboard back to it); nothing else may.
                arrival = stops.index(ends)
                self.assertEqual(set(stops[:arrival]) - {start}, set(), f"stops on the way: {focused}")
                self.assertEqual(set(stops[arrival:]), {ends}, f"stops after: {focused}")
                b.wait_focus(ends)

    def test_closing_the_snooze_submenu_returns_the_keyboard_to_its_item(self):
        b = self.bramlo
        first = self.reminder_order()[0]
        self.reach(f"Mark {first} as done")
        key("Menu")
        b.wait_focus("Edit…")
        self.reach("Snooze", "Down")
        key("Right")
        b.wait_focus("5 minutes")
        _, event = listen_for("object:state-changed:focused", lambda e: e.detail1 == 1 and e.source.name == "Snooze",
                              lambda: key("Left"))
        self.assertIsNotNone(event, "closing the submenu said nothing of Snooze")
        self.assertEqual(role(event.source), pyatspi.ROLE_MENU_ITEM)
        key("Escape")
        b.wait_focus(f"Mark {first} as done")

    def test_the_rows_menu_opens_from_the_menu_key_on_its_first_item(self):
        b = self.bramlo
        key("Tab", "Tab")
        first = self.reminder_order()[0]
        b.wait_focus(f"Mark {first} as done")
        _, event = listen_for("object:state-changed:focused", lambda e: e.detail1 == 1 and e.source.name == "Edit…",
                              lambda: key("Menu"))
        self.assertIsNotNone(event, "the row's menu did not open on its first item")
        self.assertEqual(role(event.source), pyatspi.ROLE_MENU_ITEM)
        b.wait_focus("Edit…")
        # Down walks on from there; Escape gives the keyboard back to the box.
        key("Down")
        b.wait_focus("Done")
        key("Escape")
        b.wait_focus(f"Mark {first} as done")


class EditorTests(unittest.TestCase):
    """The inline editor of a new reminder, from the keyboard."""

    def setUp(self):
        self.bramlo = Bramlo("-BramloUITestOpenPanel", "YES")
        self.panel = self.bramlo.panel()
        b = self.bramlo
        b.wait_focus("Quick add")
        key("Tab")
        b.wait_focus("New reminder")
        key("Return")
        b.wait_focus("Title")

    def tearDown(self):
        self.bramlo.close()

    def test_the_date_is_one_stop_whose_parts_a_screen_reader_names(self):
        b = self.bramlo
        key("Tab")
        note = b.wait_focus("Note")
        self.assertEqual(role(note), pyatspi.ROLE_TEXT, "the note itself has the keyboard, not a nameless part of it")

        _, event = listen_for("object:state-changed:focused", lambda e: e.detail1 == 1 and e.source.name == "weekday",
                              lambda: key("Tab"))
        self.assertIsNotNone(event, "the date's first part did not take the keyboard")
        weekday = b.wait_focus("weekday")
        self.assertEqual(role(weekday), pyatspi.ROLE_SPIN_BUTTON)
        date = weekday.parent
        self.assertEqual((role(date), date.name), (pyatspi.ROLE_PANEL, "When"))
        parts = [date.getChildAtIndex(i).name for i in range(date.childCount)]
        self.assertEqual(parts[:5], ["weekday", "day", "month", "hour", "minute"])
        self.assertIn(parts[5:], ([], ["AM/PM"]))
        shown = date.description
        self.assertRegex(shown, r"^\w{3} \d{1,2} \w{3}, \d{1,2}:\d{2}")

        # Right goes to the next part, which says its name; Up changes only what it holds.
        _, event = listen_for("object:state-changed:focused", lambda e: e.detail1 == 1 and e.source.name == "day",
                              lambda: key("Right"))
        self.assertIsNotNone(event, "the day did not take the keyboard")
        day = b.wait_focus("day")
        before = day.queryValue().currentValue
        key("Up")
        wait_for(lambda: day.queryValue().currentValue != before, "the day to change")
        self.assertIn(day.queryValue().currentValue, (before + 1, 1))
        wait_for(lambda: date.description != shown, "the date to follow")
        self.assertEqual(b.focused_name(), "day")

        # One Tab leaves the date from any part; Shift+Tab comes back in at its last part.
        key("Tab")
        b.wait_focus("Repeat")
        key("shift+Tab")
        b.wait_focus(parts[-1])
        key("Left")
        b.wait_focus(parts[-2])

    def test_the_repeat_list_closes_with_escape_alone_and_leaves_no_stale_states(self):
        b = self.bramlo
        for _ in range(3):
            key("Tab")
        combo = b.wait_focus("Repeat")
        choices = combo.getChildAtIndex(0)

        def items_with(state):
            return [choices.getChildAtIndex(i).name for i in range(choices.childCount)
                    if state in states(choices.getChildAtIndex(i))]

        key("space")
        b.wait_focus("Never")
        key("Down")
        b.wait_focus("Every day")
        key("Escape")
        wait_for(lambda: b.focused_name() == "Repeat", "the keyboard back on the box")
        self.assertEqual(role(b.focused()), pyatspi.ROLE_COMBO_BOX)
        self.assertEqual(items_with(pyatspi.STATE_FOCUSED), [], "a closed list's item claims the keyboard")
        self.assertEqual(items_with(pyatspi.STATE_SELECTED), ["Never"], "Escape keeps the choice")
        self.assertTrue(showing(b.named("Title", pyatspi.ROLE_TEXT, self.panel)), "Escape closed the editor too")

        key("space")
        b.wait_focus("Never")
        key("Down", "Down")
        b.wait_focus("Weekdays")
        key("Return")
        wait_for(lambda: b.focused_name() == "Repeat", "the keyboard back on the box")
        self.assertEqual(items_with(pyatspi.STATE_FOCUSED), [])
        self.assertEqual(items_with(pyatspi.STATE_SELECTED), ["Weekdays"])


class PanelButtonTests(unittest.TestCase):
    def test_the_header_and_footer_buttons_work_from_the_keyboard(self):
        def editor_opened(b, panel):
            b.find(lambda n: role(n) == pyatspi.ROLE_TEXT and pyatspi.STATE_FOCUSED in states(n) and n.name == "Title",
                   "the editor's title, with the keyboard", panel)

        def settings_opened(tab):
            def check(b, _):
                tabs = b.find(lambda n: role(n) == pyatspi.ROLE_PAGE_TAB_LIST, "the settings window")
                wait_for(lambda: pyatspi.STATE_SELECTED in states(tabs.getChildAtIndex(tab)), "the right tab")
            return check

        def quit_(b, _):
            self.assertEqual(b.process.wait(timeout=WAIT_SECONDS), 0)

        cases = [
            # the keys from quick add, the button, how it is pressed, what follows
            (["Tab"], "New reminder", "Return", editor_opened),
            (["shift+Tab"], "Quit", "space", quit_),
            (["shift+Tab"] * 2, "More buddies", "Return", settings_opened(1)),
            (["shift+Tab"] * 3, "Settings", "space", settings_opened(0)),
        ]
        for presses, name, press, check in cases:
            with self.subTest(button=name):
                b = Bramlo("-BramloUITestOpenPanel", "YES")
                try:
                    panel = b.panel()
                    b.wait_focus("Quick add")
                    key(*presses)
                    b.wait_focus(name)
                    key(press)
                    check(b, panel)
                finally:
                    b.close()


class SettingsTests(unittest.TestCase):
    def setUp(self):
        self.bramlo = Bramlo("-BramloDemoSettings", "general")
        self.window = self.bramlo.find(lambda n: role(n) == pyatspi.ROLE_FRAME and n.name == "Bramlo Settings",
                                       "the settings window")

    def tearDown(self):
        self.bramlo.close()

    def test_the_settings_read_with_tabs_choices_and_labels(self):
        b = self.bramlo
        tabs = b.named("Settings", pyatspi.ROLE_PAGE_TAB_LIST, self.window)
        self.assertEqual([tabs.getChildAtIndex(i).name for i in range(tabs.childCount)],
                         ["General", "Buddies", "About"])
        self.assertEqual([pyatspi.STATE_SELECTED in states(tabs.getChildAtIndex(i)) for i in range(3)],
                         [True, False, False])
        for title, options in (("Personality", ["Calm", "Playful"]), ("Peek from", ["Left", "Bottom", "Right"])):
            with self.subTest(picker=title):
                picker = b.find(lambda n: n.name == title and n.childCount == len(options), title, self.window)
                children = [picker.getChildAtIndex(i) for i in range(picker.childCount)]
                self.assertEqual([c.name for c in children], options)
                self.assertTrue(all(role(c) == pyatspi.ROLE_RADIO_BUTTON for c in children))
                self.assertEqual(sum(pyatspi.STATE_CHECKED in states(c) for c in children), 1)
        combo = b.named("App icon", pyatspi.ROLE_COMBO_BOX, self.window)
        choices = combo.getChildAtIndex(0)
        self.assertEqual([choices.getChildAtIndex(i).name for i in range(choices.childCount)],
                         ["Match system", "Light", "Dark"])
        nameless = [n for n in walk(self.window)
                    if role(n) == pyatspi.ROLE_PUSH_BUTTON and not n.name]
        self.assertEqual(nameless, [], "every button has a name")

        # A choice made through the tree shows in the states.
        calm = b.named("Calm", pyatspi.ROLE_RADIO_BUTTON, self.window)
        do_action(calm, "Press")
        wait_for(lambda: pyatspi.STATE_CHECKED in states(calm), "Calm to be checked")

        do_action(tabs.getChildAtIndex(1), "Press")
        dav = b.named("Dav", pyatspi.ROLE_RADIO_BUTTON, self.window)
        self.assertEqual(dav.description, "Use Dav")
        veda = b.named("Veda", pyatspi.ROLE_RADIO_BUTTON, self.window)
        self.assertEqual(veda.description, "Use Veda")
        custom = b.named("Custom", pyatspi.ROLE_PUSH_BUTTON, self.window)
        self.assertEqual(custom.description, "Describe the buddy you'd like and send us a request")

        # The request's fields are named for what they hold; their placeholders
        # (gone once something is typed) are only hints.
        do_action(custom, "Press")
        sheet = b.find(lambda n: role(n) in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME)
                       and n.name == "Request a custom buddy", "the custom-buddy sheet")
        fields = [b.named(name, pyatspi.ROLE_TEXT, sheet)
                  for name in ("Buddy name", "What it looks like and how it talks")]
        self.assertEqual([f.description for f in fields], ["Optional", "Looks, colours, outfit, personality…"])
        self.assertEqual(b.focused(), fields[0])

    def announced(self, keys, name, state):
        """Presses `keys`; `name` must say that `state` came on and that it has the keyboard."""
        wanted = {f"object:state-changed:{state}", "object:state-changed:focused"}

        def heard(collected):
            return {kind for kind, source, on in collected if source == name and on == 1}

        collected = events_during(sorted(wanted), lambda: key(keys), lambda c: wanted <= heard(c))
        self.assertEqual(heard(collected) & wanted, wanted, f"{keys}: what {name!r} said: {collected}")

    def test_the_keyboard_moves_through_the_tabs_and_the_controls(self):
        b = self.bramlo
        self.assertEqual(role(b.wait_focus("General")), pyatspi.ROLE_PAGE_TAB)
        key("Right")
        b.named("Dav", pyatspi.ROLE_RADIO_BUTTON, self.window)
        key("Left")
        b.wait_focus("General")
        key("Tab")
        personality = b.find(lambda n: n.name == "Personality" and n.childCount == 2, "Personality", self.window)
        b.wait_focus(next(c.name for c in walk(personality) if pyatspi.STATE_CHECKED in states(c)))
        key("Tab")
        edge = b.find(lambda n: n.name == "Peek from" and n.childCount == 3, "Peek from", self.window)
        b.wait_focus(next(c.name for c in walk(edge) if pyatspi.STATE_CHECKED in states(c)))
        key("Tab")
        b.wait_focus("Preview peek")
        key("Tab")
        b.wait_focus("App icon")

    def test_the_chosen_tab_has_the_keyboard_and_every_tab_key_announces_the_switch(self):
        b = self.bramlo
        tabs = b.named("Settings", pyatspi.ROLE_PAGE_TAB_LIST, self.window)
        b.wait_focus("General")
        cases = [
            # keys, the tab chosen after them
            ("Right", "Buddies"),
            ("Right", "About"),
            ("Left", "Buddies"),
            ("ctrl+Tab", "About"),
            ("ctrl+Tab", "General"),  # round from the last to the first
            ("ctrl+shift+Tab", "About"),
            ("ctrl+Page_Up", "Buddies"),
            ("ctrl+Page_Down", "About"),
            ("ctrl+Page_Down", "General"),
        ]
        for keys, name in cases:
            with self.subTest(keys=keys, tab=name):
                self.announced(keys, name, "selected")
                self.assertEqual([pyatspi.STATE_SELECTED in states(tabs.getChildAtIndex(i)) for i in range(3)],
                                 [tabs.getChildAtIndex(i).name == name for i in range(3)])
                self.assertEqual(role(b.wait_focus(name)), pyatspi.ROLE_PAGE_TAB)
        # From a control inside a page the keyboard comes back to the chosen tab.
        key("Tab")
        wait_for(lambda: role(b.focused()) == pyatspi.ROLE_RADIO_BUTTON, "the keyboard on the personality")
        self.announced("ctrl+Tab", "Buddies", "selected")
        b.named("Dav", pyatspi.ROLE_RADIO_BUTTON, self.window)

    def test_the_keyboard_lands_on_the_checked_choice_and_arrows_move_both_together(self):
        b = self.bramlo
        b.wait_focus("General")
        for title, options in (("Personality", ["Calm", "Playful"]), ("Peek from", ["Left", "Bottom", "Right"])):
            with self.subTest(picker=title):
                picker = b.find(lambda n: n.name == title and n.childCount == len(options), title, self.window)
                choices = [picker.getChildAtIndex(i) for i in range(len(options))]
                checked = next(c.name for c in choices if pyatspi.STATE_CHECKED in states(c))
                key("Tab")
                self.assertEqual(role(b.wait_focus(checked)), pyatspi.ROLE_RADIO_BUTTON)
                # To the first choice, then through them all and one back, with
                # both pairs of arrows.
                at = options.index(checked)
                moves = [("Left" if step % 2 else "Up", at - step - 1) for step in range(at)]
                moves += [("Right" if step % 2 else "Down", step + 1) for step in range(len(options) - 1)]
                moves += [("Up", len(options) - 2)]
                for keys, index in moves:
                    self.announced(keys, options[index], "checked")
                    self.assertEqual([pyatspi.STATE_CHECKED in states(c) for c in choices],
                                     [i == index for i in range(len(options))], keys)
                    b.wait_focus(options[index])

    def test_escape_and_ctrl_w_close_the_window_and_the_program_goes_on(self):
        for run, keys in enumerate(("Escape", "ctrl+w")):
            with self.subTest(keys=keys):
                if run:  # a fresh program with its window open
                    self.bramlo.close()
                    self.setUp()
                b = self.bramlo
                b.wait_focus("General")
                key(keys)
                wait_for(lambda: not any(role(w) == pyatspi.ROLE_FRAME and w.name == "Bramlo Settings" and showing(w)
                                         for w in b.windows()), "the settings window to close")
                self.assertIsNone(b.process.poll(), "the program ended with its window")


class ListChoiceTests(unittest.TestCase):
    """Every list the keyboard reaches closes on the Return that chooses from it,
    with the choice taken and the keyboard back on its box. In GNOME's look, as
    on Xfce, Return also presses buttons, and so opens a closed list: a Return
    that reached the box after closing its list would open it again."""

    OPENERS = ("space", "alt+Down", "Return")

    def test_return_chooses_and_closes_every_list_on_the_way_round(self):
        def new_reminder(b):
            b.wait_focus("Quick add")
            key("Tab")
            b.wait_focus("New reminder")
            key("Return")

        def existing_reminder(b):
            # Its row's menu from the keyboard, as the Menu key opens it, then Edit.
            b.wait_focus("Quick add")
            key("Tab", "Tab")
            wait_for(lambda: role(b.focused()) == pyatspi.ROLE_CHECK_BOX, "the keyboard on a reminder's row")
            key("Menu")
            b.wait_focus("Edit\u2026")
            key("Return")

        cases = [
            # where, the program's options, the keys to its first stop, that stop
            ("a new reminder's editor", ("-BramloUITestOpenPanel", "YES"), new_reminder, "Title"),
            ("a reminder's editor", ("-BramloUITestOpenPanel", "YES"), existing_reminder, "Title"),
            ("settings", ("-BramloDemoSettings", "general"), lambda b: None, "General"),
        ]
        for where, options, reach, first in cases:
            with self.subTest(window=where):
                b = Bramlo(*options, environment={"QT_QPA_PLATFORMTHEME": "gnome"})
                try:
                    reach(b)
                    b.wait_focus(first)
                    lists = self.walk_round(b)
                    self.assertNotEqual(lists, [], f"no list on the way round {where}")
                finally:
                    b.close()

    def walk_round(self, b):
        """Tabs from stop to stop until one comes again, choosing from every list
        met; gives the names of the lists."""
        def stop():
            node = b.focused()
            return (node.name, role(node)) if node is not None else None

        seen, lists = [], []
        while stop() not in seen:
            here = stop()
            seen.append(here)
            if here[1] == pyatspi.ROLE_COMBO_BOX:
                lists.append(here[0])
                self.choose_with_return(b, b.focused())
            key("Tab")
            wait_for(lambda: stop() not in (None, here), f"the keyboard to leave {here[0]!r}")
        return lists

    def choose_with_return(self, b, box):
        name = box.name
        choices = box.getChildAtIndex(0)
        items = [choices.getChildAtIndex(i).name for i in range(choices.childCount)]
        self.assertGreaterEqual(len(items), 2, name)

        def chosen():
            return [choices.getChildAtIndex(i).name for i in range(choices.childCount)
                    if pyatspi.STATE_SELECTED in states(choices.getChildAtIndex(i))]

        for opener in self.OPENERS:
            with self.subTest(box=name, opened_with=opener):
                key("Home")  # a closed box's first choice, so Down always has one to go to
                key(opener)
                b.wait_focus(items[0])  # open, on the box's choice
                key("Down")
                b.wait_focus(items[1])
                key("Return")
                self.assertEqual(role(b.wait_focus(name)), pyatspi.ROLE_COMBO_BOX)
                self.assertEqual(chosen(), [items[1]])
                # Tab only leaves a closed box (an open list keeps the keyboard), so
                # the Return's every event has been handled once the next stop has it.
                key("Tab")
                wait_for(lambda: b.focused_name() not in [name, *items], f"Tab to leave {name!r}")
                self.assertNotIn(pyatspi.STATE_SHOWING, states(choices), f"{name!r} opened again")
                key("shift+Tab")
                self.assertEqual(role(b.wait_focus(name)), pyatspi.ROLE_COMBO_BOX)
                self.assertEqual(chosen(), [items[1]])


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
