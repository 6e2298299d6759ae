#!/usr/bin/python3
"""A whole day of Bramlo in one process, as one user lives it.

Runs inside scripts/with-desktop with openbox (it closes windows), trayer (a
tray to click) and the accessibility bus: controls are found by role and name
over AT-SPI and pressed with real clicks and keys (xdotool). Six reminders
fall due and peek one after another; they are answered with Done, each Snooze
and Open; the menu panel takes quick adds, an edit in its editor, ticks,
deletes and a drag; Settings shows every tab and is closed; Quit ends the day.
The store is read at the end to see that every answer was kept.

With BRAMLO_PROGRAM_WRAPPER the program runs under that command (valgrind's
memcheck, which makes any invalid access end it with status 1), and waits
grow by BRAMLO_TEST_TIME_SCALE. Usage: day_of_use_test.py BRAMLO
"""

import datetime
import json
import os
import shlex
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

import pyatspi
from gi.repository import GLib

from accessibility_test import actions, role, showing, states, walk

PROGRAM = None
SCALE = max(1, int(os.environ.get("BRAMLO_TEST_TIME_SCALE", "1") or "1"))
WAIT_SECONDS = 20 * SCALE
# Dates in the data file count seconds from 2001-01-01 UTC.
REFERENCE_EPOCH = 978307200.0


def wait_for(condition, what, seconds=WAIT_SECONDS):
    """Polls `condition` until it gives something true; fails after `seconds`.

    An element that doesn't answer in time (a slow program under memcheck
    beside other runs misses a reply) tells nothing yet: the condition is
    looked at again, within the same bound."""
    deadline = time.monotonic() + seconds
    unanswered = None
    while True:
        try:
            value = condition()
        except GLib.GError as error:
            if "Did not receive a reply" not in error.message:
                raise
            value, unanswered = None, error.message
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("gave up waiting for " + what +
                                 ("" if unanswered is None else "; the last look had no answer: " + unanswered))
        time.sleep(0.1)


def xdotool(*arguments):
    subprocess.run(["xdotool", *[str(a) for a in arguments]], check=True)


def reference_seconds(moment):
    return moment - REFERENCE_EPOCH


def reminder(title, note, due):
    due_date = reference_seconds(due)
    return {"id": str(uuid.uuid4()).upper(), "title": title, "note": note, "anchorDate": due_date,
            "dueDate": due_date, "timeZoneID": "UTC", "repeatRule": "none", "isHighPriority": False,
            "createdAt": reference_seconds(time.time() - 86400)}


def todo(title, index):
    return {"id": str(uuid.uuid4()).upper(), "title": title, "isDone": False, "sortIndex": index,
            "createdAt": reference_seconds(time.time() - 86400)}


# The reminders that wait at launch, oldest first as they will peek, and what each peek is answered with.
WAITING = [
    ("Water the plants", "Done"),
    ("Call Mum", "15 minutes"),
    ("Send the invoice", "1 hour"),
    ("Pay rent", "Tomorrow"),
    ("Book a table", "Open"),
]
# The program's own test reminder falls due a second after launch, behind them;
# it waits while the panel is open and peeks when Settings closes it.
TEST_REMINDER = "Stretch your legs"
LATER = "Renew car insurance"
TODOS = ["Buy oat milk", "Book the dentist", "Renew passport"]


class Bramlo:
    """The program under test with folders of its own; its log (and memcheck's report) in a file."""

    def __init__(self, folder):
        self.data = os.path.join(folder, "data")
        self.config = os.path.join(folder, "config")
        self.log_path = os.path.join(folder, "stderr.log")
        os.makedirs(os.path.join(self.data, "Bramlo"))
        os.makedirs(os.path.join(self.config, "Bramlo"))
        self.process = None
        self.app = None

    @property
    def data_file(self):
        return os.path.join(self.data, "Bramlo", "Bramlo.json")

    def write_store(self, reminders, todos):
        with open(self.data_file, "w") as out:
            json.dump({"version": 1, "reminders": reminders, "todos": todos}, out)

    def write_settings(self, settings):
        with open(os.path.join(self.config, "Bramlo", "settings.json"), "w") as out:
            json.dump(settings, out)

    def start(self, *options):
        wait_for(lambda: pyatspi.Registry.getDesktop(0) is not None, "the accessibility registry")
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", BRAMLO_LOG_STDERR="1",
                   XDG_DATA_HOME=self.data, XDG_CONFIG_HOME=self.config)
        wrapper = shlex.split(os.environ.get("BRAMLO_PROGRAM_WRAPPER", ""))
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen([*wrapper, PROGRAM, *options], env=env, stdout=subprocess.DEVNULL,
                                            stderr=log)
        self.app = wait_for(self._find_app, "Bramlo on the accessibility bus")

    def _find_app(self):
        self.check_running()
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def transcript(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def check_running(self):
        if self.process.poll() is not None:
            raise AssertionError(f"Bramlo ended with status {self.process.returncode}:\n{self.transcript()}")

    def log_count(self, text):
        return sum(text in line for line in self.transcript().splitlines())

    def wait_log(self, text, count=1):
        def enough():
            self.check_running()
            return self.log_count(text) >= count

        wait_for(enough, f"{count} log line(s) with {text!r}")

    def windows(self):
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def find(self, predicate, what, under=None):
        """The first showing element that `predicate` accepts, waited for; windows that don't show are skipped."""

        def look():
            self.check_running()
            roots = [under] if under is not None else self.windows()
            for root in roots:
                try:
                    if root is None or not showing(root):
                        continue
                except Exception:
                    continue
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

    def gone(self, predicate, what, under):
        def matches(node):
            try:
                return predicate(node) and showing(node)
            except Exception:  # the element went, or a slow (memcheck) program missed the reply
                return None

        def absent():
            self.check_running()
            seen = [matches(n) for n in walk(under)]
            # A node that didn't answer can't count as gone: look again.
            return None not in seen and not any(seen)

        wait_for(absent, what)

    def x_windows(self, window_role):
        """The program's mapped X windows with this WM_WINDOW_ROLE."""
        listed = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                capture_output=True, text=True).stdout.split()
        found = []
        for window in listed:
            properties = subprocess.run(["xprop", "-id", window, "WM_WINDOW_ROLE"], capture_output=True,
                                        text=True).stdout
            if f'"{window_role}"' in properties:
                found.append(window)
        return found


def extents(node):
    x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return x, y, width, height


def centre(node, across=0.5):
    x, y, width, height = extents(node)
    return x + int(width * across), y + height // 2


def settled_centre(node, across=0.5):
    """Where the element stands once it has stopped moving (panels and bubbles slide in)."""
    last = [None]

    def still():
        now = extents(node)
        if now == last[0] and now[2] > 0:
            return now
        last[0] = now
        time.sleep(0.3 * SCALE)
        return None

    wait_for(still, f"{node.name!r} to stand still")
    return centre(node, across)


def click(point, from_outside=True, twice=False):
    """A click as a hand makes it: the pointer comes in from outside (so a peek sees it enter), rests, presses."""
    x, y = point
    moves = ["mousemove", 1, 1, "sleep", 0.2] if from_outside else []
    repeat = ["--repeat", 2, "--delay", 120] if twice else []
    xdotool(*moves, "mousemove", x, y, "sleep", 0.3, "click", *repeat, 1)


def type_text(text):
    xdotool("type", "--delay", 40, text)


class ADayOfUse(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="bramlo-day-")
        self.bramlo = Bramlo(self.folder.name)
        now = time.time()
        waiting = [reminder(title, f"Note {i}", now - 60 * (len(WAITING) - i)) for i, (title, _) in enumerate(WAITING)]
        self.bramlo.write_store(waiting + [reminder(LATER, "Next week", now + 7 * 86400)],
                                [todo(title, i) for i, title in enumerate(TODOS)])
        # With the Focus-mode setting on and do-not-disturb unknown, every reminder
        # peeks and the launch doesn't greet: the waiting ones peek in turn.
        self.bramlo.write_settings({"hasCompletedWelcome": True, "focusModeEnabled": True})
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.Notifications", "--object-path",
                        "/org/bramlo/Control", "--method", "org.bramlo.FakeNotifications.DropInhibited"],
                       check=True, stdout=subprocess.DEVNULL)
        # Any input resets the X server's idle time: reminders wait while the user seems away.
        xdotool("mousemove", 7, 7, "mousemove", 9, 9)
        self.answered = {}
        self.dragged = None

    def tearDown(self):
        self.bramlo.stop()
        self.folder.cleanup()

    def test_a_whole_day_ends_with_a_clean_quit_and_everything_kept(self):
        try:
            self.live_a_day()
        except AssertionError as failure:
            raise AssertionError(f"{failure}\n-- Bramlo's standard error:\n{self.bramlo.transcript()}") from None

    def live_a_day(self):
        b = self.bramlo
        b.start("-BramloDemoReminderInSeconds", "1")
        b.wait_log("Launched: 7 reminders, 3 todos, waiting 5")
        for number, (_, answer) in enumerate(WAITING, start=1):
            self.answer_peek(number, f"Note {number - 1}", answer)

        panel = self.the_panel()
        self.quick_add(panel)
        self.edit_in_the_editor(panel)
        self.tick_and_delete(panel)
        self.drag_a_todo(panel)

        # Settings closes the panel; the test reminder that waited for it peeks.
        click(settled_centre(b.named("Settings", pyatspi.ROLE_PUSH_BUTTON, panel)))
        settings = b.find(lambda n: role(n) == pyatspi.ROLE_FRAME and n.name == "Bramlo Settings",
                          "the settings window")
        self.answer_peek(len(WAITING) + 1, "Bramlo's 1-minute test reminder", "5 minutes")
        self.every_settings_tab(settings)

        # Quit from the panel, opened from the tray: memcheck's verdict is the exit status.
        click(self.tray_icon())
        panel = self.the_panel()
        click(settled_centre(b.named("Quit", pyatspi.ROLE_PUSH_BUTTON, panel)))
        try:
            status = b.process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            self.fail("Quit didn't end the program")
        self.assertEqual(status, 0)
        self.everything_was_kept()

    # --- the peeks -----------------------------------------------------------

    def answer_peek(self, number, note, answer):
        """Answers the `number`th reminder peek of the day, which shows `note`, with a button or a snooze choice."""
        b = self.bramlo
        b.wait_log("Peek: reminder from", number)
        b.named(note, pyatspi.ROLE_LABEL)
        left = b.log_count("Bramlo left")
        button = b.named("Snooze" if answer not in ("Done", "Open") else answer, pyatspi.ROLE_PUSH_BUTTON)
        before = time.time()
        click(settled_centre(button))
        if answer not in ("Done", "Open"):
            choice = b.find(lambda n: role(n) == pyatspi.ROLE_MENU_ITEM and n.name == answer,
                            f"{answer!r} in the snooze menu", b.app)
            click(settled_centre(choice), from_outside=False)
        if answer != "Open":
            # The buddy's reaction, then it leaves.
            b.wait_log("Bramlo left", left + 1)
        self.answered[note] = (answer, before, time.time())

    # --- the menu panel ------------------------------------------------------

    def the_panel(self):
        return self.bramlo.find(
            lambda n: role(n) == pyatspi.ROLE_FRAME and any(role(c) == pyatspi.ROLE_LIST_ITEM for c in walk(n)),
            "the menu panel",
        )

    def rows(self, panel):
        return [n for n in walk(panel) if role(n) == pyatspi.ROLE_LIST_ITEM and showing(n)]

    def row_titled(self, panel, title):
        return self.bramlo.find(lambda n: role(n) == pyatspi.ROLE_LIST_ITEM and title in n.name,
                                f"the row of {title!r}", panel)

    def quick_add(self, panel):
        b = self.bramlo
        field = b.find(lambda n: role(n) == pyatspi.ROLE_TEXT and n.name == "Quick add", "quick add", panel)
        click(settled_centre(field), from_outside=False)
        for text, row in (("Call the plumber tomorrow 9am", "Call the plumber"), ("Buy stamps", "Buy stamps")):
            type_text(text)
            xdotool("key", "Return")
            self.row_titled(panel, row)

    def edit_in_the_editor(self, panel):
        b = self.bramlo
        # A double click on the row's title opens the editor on it.
        click(settled_centre(self.row_titled(panel, "Call the plumber"), across=0.35), twice=True)
        title = b.find(lambda n: role(n) == pyatspi.ROLE_TEXT and n.name == "Title"
                       and pyatspi.STATE_FOCUSED in states(n), "the editor's title, with the keyboard", panel)
        xdotool("key", "ctrl+a")
        type_text("Call the plumber about the sink")
        wait_for(lambda: title.queryText().getText(0, -1) == "Call the plumber about the sink", "the new title")
        click(settled_centre(b.named("Save", pyatspi.ROLE_PUSH_BUTTON, panel)))
        self.row_titled(panel, "Call the plumber about the sink")

        # Another reminder deleted from its editor.
        click(settled_centre(self.row_titled(panel, LATER), across=0.35), twice=True)
        b.find(lambda n: role(n) == pyatspi.ROLE_TEXT and n.name == "Title" and n.queryText().getText(0, -1) == LATER,
               "the editor on " + LATER, panel)
        click(settled_centre(b.named("Delete", pyatspi.ROLE_PUSH_BUTTON, panel)))
        b.gone(lambda n: role(n) == pyatspi.ROLE_LIST_ITEM and LATER in n.name, LATER + " to go", panel)

    def tick_and_delete(self, panel):
        b = self.bramlo
        # The reminder that was opened from its peek, and a to-do.
        click(settled_centre(b.named("Mark Book a table as done", pyatspi.ROLE_CHECK_BOX, panel)))
        b.gone(lambda n: role(n) == pyatspi.ROLE_LIST_ITEM and "Book a table" in n.name, "Book a table to go", panel)
        click(settled_centre(b.named("Mark Buy oat milk as done", pyatspi.ROLE_CHECK_BOX, panel)))
        b.named("Mark Buy oat milk as not done", pyatspi.ROLE_CHECK_BOX, panel)

        # A to-do's trash shows while the pointer is over its row.
        row = self.row_titled(panel, "Book the dentist")
        xdotool("mousemove", *settled_centre(row, across=0.35))
        trash = b.named("Delete Book the dentist", pyatspi.ROLE_PUSH_BUTTON, row)
        click(settled_centre(trash), from_outside=False)
        b.gone(lambda n: role(n) == pyatspi.ROLE_LIST_ITEM and "Book the dentist" in n.name,
               "Book the dentist to go", panel)

    def open_todos(self, panel):
        """The titles of the to-dos still to do, top to bottom, with their rows."""
        found = []
        for row in self.rows(panel):
            if "Delete" in actions(row) and "Edit" not in actions(row) and not row.name.endswith(", done"):
                found.append((extents(row)[1], row.name.split(",")[0], row))
        return [(title, row) for _, title, row in sorted(found, key=lambda item: item[0])]

    def drag_a_todo(self, panel):
        todos = self.open_todos(panel)
        self.assertGreaterEqual(len(todos), 2, [title for title, _ in todos])
        (first, first_row), (second, second_row) = todos[0], todos[1]
        x, y = settled_centre(first_row, across=0.35)
        _, top, _, height = extents(second_row)
        # Pressed on the first, moved past the middle of the second, let go.
        below = top + height * 3 // 4
        xdotool("mousemove", x, y, "sleep", 0.3, "mousedown", 1, "sleep", 0.3, "mousemove", x, y + 8, "sleep", 0.3,
                "mousemove", x, (y + below) // 2, "sleep", 0.3, "mousemove", x, below, "sleep", 0.5, "mouseup", 1)
        wait_for(lambda: [title for title, _ in self.open_todos(panel)][:2] == [second, first],
                 f"{first!r} to follow {second!r}")
        self.dragged = (second, first)

    # --- Settings -------------------------------------------------------------

    def every_settings_tab(self, settings):
        b = self.bramlo
        tabs = b.named("Settings", pyatspi.ROLE_PAGE_TAB_LIST, settings)
        names = [tabs.getChildAtIndex(i).name for i in range(tabs.childCount)]
        self.assertEqual(names, ["General", "Buddies", "About"])
        for index in (1, 2, 0):
            tab = tabs.getChildAtIndex(index)
            click(settled_centre(tab))
            wait_for(lambda: pyatspi.STATE_SELECTED in states(tab), f"the {names[index]} tab")
        # The window manager closes the window the keyboard is in.
        xdotool("key", "alt+F4")
        wait_for(lambda: not b.x_windows("BramloSettingsWindow"), "the settings window to close")

    def tray_icon(self):
        """The middle of trayer's bar, which holds only Bramlo's icon."""

        def bar():
            listed = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "trayer"],
                                    capture_output=True, text=True).stdout.split()
            return listed[0] if listed else None

        window = wait_for(bar, "trayer's bar")
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True,
                                  text=True).stdout
        values = dict(line.split("=", 1) for line in geometry.split())
        return int(values["X"]) + int(values["WIDTH"]) // 2, int(values["Y"]) + int(values["HEIGHT"]) // 2

    # --- what was kept ----------------------------------------------------------

    def everything_was_kept(self):
        with open(self.bramlo.data_file) as stored:
            contents = json.load(stored)
        reminders = {r["title"]: r for r in contents["reminders"]}
        todos = {t["title"]: t for t in contents["todos"]}

        def unix(seconds):
            return seconds + REFERENCE_EPOCH

        def morning_after(moment):
            local = datetime.datetime.fromtimestamp(moment)
            day = local.date() if local.hour < 5 else local.date() + datetime.timedelta(days=1)
            return datetime.datetime.combine(day, datetime.time(9)).timestamp()

        cases = [(title, f"Note {i}") for i, (title, _) in enumerate(WAITING)]
        cases.append((TEST_REMINDER, "Bramlo's 1-minute test reminder"))
        for title, note in cases:
            answer, before, after = self.answered[note]
            stored = reminders[title]
            with self.subTest(reminder=title, answer=answer):
                if answer in ("Done", "Open"):
                    # Done in its peek, or ticked in the panel after Open.
                    self.assertIn("completedAt", stored)
                    continue
                self.assertNotIn("completedAt", stored)
                until = unix(stored["snoozedUntil"])
                if answer == "Tomorrow":
                    # 9:00 the next morning: the same day's before 5:00, when
                    # a night owl's "tomorrow" is the morning still to come.
                    self.assertLess(min(abs(until - morning_after(t)) for t in (before, after)), 1,
                                    f"snoozed until {datetime.datetime.fromtimestamp(until)}")
                else:
                    minutes = {"5 minutes": 5, "15 minutes": 15, "1 hour": 60}[answer]
                    self.assertGreaterEqual(until, before + minutes * 60)
                    self.assertLessEqual(until, after + minutes * 60)
        self.assertIn("Call the plumber about the sink", reminders)
        self.assertNotIn("Call the plumber", reminders)
        self.assertNotIn(LATER, reminders)
        self.assertTrue(todos["Buy oat milk"]["isDone"])
        self.assertNotIn("Book the dentist", todos)
        self.assertIn("Buy stamps", todos)
        above, below = self.dragged
        self.assertLess(todos[above]["sortIndex"], todos[below]["sortIndex"])


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
