#!/usr/bin/python3
"""The settings window as a keyboard-only user and a screen reader meet it:
the page scrolls to what takes the keyboard, the buddies are one group of
choices, the tab keys go round both ways, and the update window it opens is
a dialog read with its button.

Runs inside scripts/with-desktop with the accessibility bus, like
accessibility_test.py, whose helpers it uses. Usage:
settings_keyboard_test.py BRAMLO [unittest args].
"""

import os
import sys
import unittest

import pyatspi

import accessibility_test as a11y
from accessibility_test import Bramlo, events_during, key, role, showing, states, wait_for


def extents(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def inside(inner, outer):
    ix, iy, iw, ih = inner
    ox, oy, ow, oh = outer
    return ox <= ix and oy <= iy and ix + iw <= ox + ow and iy + ih <= oy + oh


def announced(test, keys, name, state):
    """Presses `keys`; `name` must say that `state` came on and that it has the keyboard."""
    wanted = {f"object:state-changed:{state}", "object:state-changed:focused"}

    def heard(collected):
        return {kind for kind, source, on in collected if source == name and on == 1}

    collected = events_during(sorted(wanted), lambda: key(keys), lambda c: wanted <= heard(c))
    test.assertEqual(heard(collected) & wanted, wanted, f"{keys}: what {name!r} said: {collected}")


class SettingsKeyboardTests(unittest.TestCase):
    def setUp(self):
        self.bramlo = Bramlo("-BramloDemoSettings", "general")
        self.window = self.bramlo.find(lambda n: role(n) == pyatspi.ROLE_FRAME and n.name == "Bramlo Settings",
                                       "the settings window")

    def tearDown(self):
        self.bramlo.close()

    def page(self):
        """The part of the window that shows the page: all of it below the tab bar."""
        tabs = self.bramlo.named("Settings", pyatspi.ROLE_PAGE_TAB_LIST, self.window)
        x, y, width, height = extents(self.window)
        below = sum(extents(tabs)[1::2])
        return x, below, width, y + height - below

    def test_whatever_takes_the_keyboard_shows_inside_the_page(self):
        b = self.bramlo
        b.wait_focus("General")
        seen = []
        # Round the window once, the page scrolling down as the keyboard goes, then
        # on to the page's first control again: it must show, scrolled back up.
        rounds = 0
        while rounds < 2 and len(seen) < 60:
            before = b.focused()
            key("Tab")
            focused = wait_for(lambda: (lambda now: now if now is not None and now != before else None)(b.focused()),
                               "the keyboard to move on")
            seen.append(focused.name)
            if focused.name == "General":
                rounds += 1
                continue
            # The control shows within the page's visible part once it has the keyboard.
            wait_for(lambda: inside(extents(focused), self.page()),
                     f"{focused.name!r} at {extents(focused)} to show in the page at {self.page()}")
            if rounds == 1:
                break
        self.assertEqual(rounds, 1, f"the keyboard went {seen}")
        # After the round the keyboard is on the personality's choice, shown; an
        # arrow changes what the user sees.
        personality = b.find(lambda n: n.name == "Personality" and n.childCount == 2, "Personality", self.window)
        choices = [personality.getChildAtIndex(i) for i in range(2)]
        self.assertIn(seen[-1], [c.name for c in choices])
        other = next(c for c in choices if c.name != seen[-1])
        key("Right" if other.name == "Playful" else "Left")
        b.wait_focus(other.name)
        self.assertTrue(inside(extents(other), self.page()))

    def test_the_buddies_are_one_group_of_choices_the_chosen_one_checked(self):
        b = self.bramlo
        b.wait_focus("General")
        key("ctrl+Tab")
        b.wait_focus("Buddies")
        group = b.find(lambda n: n.name == "Buddies" and role(n) != pyatspi.ROLE_PAGE_TAB and n.childCount == 4,
                       "the buddies' group", self.window)
        cards = [group.getChildAtIndex(i) for i in range(group.childCount)]
        self.assertEqual([c.name for c in cards], ["Dav", "Veda", "Dado", "Dezo"])
        self.assertTrue(all(role(c) == pyatspi.ROLE_RADIO_BUTTON for c in cards))
        self.assertEqual([pyatspi.STATE_CHECKED in states(c) for c in cards], [True, False, False, False])
        self.assertEqual(cards[1].description, "Use Veda")
        custom = b.named("Custom", pyatspi.ROLE_PUSH_BUTTON, self.window)
        self.assertNotIn(pyatspi.STATE_CHECKABLE, states(custom))

        # Tab comes to the chosen buddy; the arrows move the choice and the keyboard together.
        key("Tab")
        self.assertEqual(role(b.wait_focus("Dav")), pyatspi.ROLE_RADIO_BUTTON)
        for keys, index in (("Right", 1), ("Right", 2), ("Left", 1)):
            with self.subTest(keys=keys):
                announced(self, keys, cards[index].name, "checked")
                self.assertEqual([pyatspi.STATE_CHECKED in states(c) for c in cards],
                                 [i == index for i in range(4)])
                b.wait_focus(cards[index].name)
        key("Tab")
        b.wait_focus("Custom")

    def test_the_tab_keys_go_round_both_ways_from_anywhere(self):
        b = self.bramlo
        tabs = b.named("Settings", pyatspi.ROLE_PAGE_TAB_LIST, self.window)
        b.wait_focus("General")
        for start in ("the tab bar", "a control on the page"):
            with self.subTest(start=start):
                if start != "the tab bar":
                    key("Tab")
                    wait_for(lambda: role(b.focused()) == pyatspi.ROLE_RADIO_BUTTON, "the keyboard on the page")
                # Back from the first tab to the last, and on from the last to the first.
                for keys, name in (("ctrl+shift+Tab", "About"), ("ctrl+Tab", "General")):
                    key(keys)
                    wait_for(lambda: pyatspi.STATE_SELECTED in states(next(
                        tabs.getChildAtIndex(i) for i in range(3) if tabs.getChildAtIndex(i).name == name)),
                        f"{keys} to choose {name}")
                    self.assertEqual(role(b.wait_focus(name)), pyatspi.ROLE_PAGE_TAB)

    def test_the_update_window_is_a_dialog_read_with_its_button_that_escape_closes(self):
        b = self.bramlo
        b.wait_focus("General")
        b.named("Check for Updates\u2026", pyatspi.ROLE_PUSH_BUTTON, self.window).queryAction().doAction(0)
        dialog = b.find(lambda n: role(n) == pyatspi.ROLE_DIALOG and n.name == "Bramlo Update", "the update dialog")
        # Its answer has the keyboard on its one button, and the message goes with it.
        ok = b.wait_focus("OK")
        texts = [n.name for n in a11y.walk(dialog) if role(n) == pyatspi.ROLE_LABEL and n.name and showing(n)]
        self.assertTrue(texts, "the dialog shows no text")
        for text in texts:
            self.assertIn(text, ok.description, f"the OK button's description leaves out {text!r}")
        key("Escape")
        wait_for(lambda: not showing(dialog), "Escape to close the update dialog")


if __name__ == "__main__":
    a11y.PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
