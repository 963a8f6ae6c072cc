# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""A whole game by keys in Chromium, heard through the real Orca screen
reader on a private desktop: each box by its place as Tab reaches it, each
sum after its tick, the task once, and the solving tick heard as solved;
never a box's value, nor a blank text field where a box should be.

    VELMARIN_WEB_PAGE=build-web/page python3 tests/web/test_orca.py"""
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from browser import Browser, Server  # noqa: E402
from page import (BOX_COUNT, PAGE, TASK_LEAD, Page, needs_page_and_chromium,  # noqa: E402
                  run_tests, words_for)
from player import TITLE  # noqa: E402
from private_desktop import Desktop, wait_until  # noqa: E402
from screen_reader import (SPEECH_SECONDS, WORDS, skip_beside_another_orca,  # noqa: E402
                           start_orca)

# Orca's own words, in the test's English, as it moves between reading a
# page and handing its keys to the control with the focus.
ORCA_MODES = {"Browse mode", "Focus mode"}
# A box as Orca says it when Tab reaches it: its place, never its value.
BOX_HEARD = re.compile(r"Ряд \d, столбец \d{1,2} " + re.escape(WORDS["check_box"]) + " "
                       + re.escape(WORDS["not_checked"]) + r"\.?")


@needs_page_and_chromium
class OrcaInChromium(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        skip_beside_another_orca()
        cls.desktop = Desktop().__enter__()
        cls.server = None
        cls.browser = None
        try:
            cls.orca = start_orca(cls.desktop)
            cls.server = Server(PAGE)
            # Opened with the page, as a player opens it, so that the page
            # has the keyboard, not the address bar.
            cls.browser = Browser(width=500, height=400, spawn=cls.desktop.spawn,
                                  url=cls.server.url)
            cls.page = Page(cls.browser)
            # Orca reads the page as it loads. With no window manager, the
            # browser's window takes the keyboard with the first key: Shift,
            # which the puzzle ignores, and Orca reads the focused box again.
            # The game starts once Orca is quiet.
            wait_until(lambda: any(TITLE in said for said in cls.orca.speech()),
                       "Orca to read the page's title", timeout=SPEECH_SECONDS)
            cls.wait_until_quiet()
            cls.desktop.press("Shift_L")
            cls.wait_until_quiet()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def wait_until_quiet(cls, seconds=2):
        """Waits until Orca has said nothing new for a while."""
        def quiet():
            heard = len(cls.orca.speech())
            time.sleep(seconds)
            return len(cls.orca.speech()) == heard
        wait_until(quiet, "Orca to be quiet", timeout=SPEECH_SECONDS)

    @classmethod
    def tearDownClass(cls):
        if cls.browser:
            cls.browser.close()
        if cls.server:
            cls.server.close()
        cls.desktop.close()

    def press_and_hear(self, key, what, awaited=None):
        """Presses a key, and returns what Orca says after its echo, but for
        its own words on which mode it reads the page in; with awaited, once
        Orca has said that too, as a sum may come a while after the tick."""
        self.orca.skip_what_was_said()
        self.desktop.press(key)
        if awaited:
            try:
                wait_until(lambda: awaited in self.orca.speech()[self.orca.heard:], what,
                           timeout=SPEECH_SECONDS)
            except AssertionError:
                pass  # what it did say shows in the comparison
        said = self.orca.hear([WORDS[key], "…"], what)
        self.assertTrue(said and said[0] == WORDS[key], f"{what}: Orca said {said}")
        return [utterance for utterance in said[1:] if utterance not in ORCA_MODES]

    def test_a_whole_game_by_ear(self):
        target = self.page.target()
        # Orca reads the page from the focused first box as it loads; the
        # task, the boxes' group's name, comes with it or as the focus
        # first moves.
        task_heard = any(said.startswith(TASK_LEAD) for said in self.orca.speech())
        total = 0
        for index in range(BOX_COUNT):
            if target >> index & 1:
                total += 1 << index
                said = self.press_and_hear("space", f"the tick of box {index}",
                                           words_for(total, target))
                # The tick's own news may come first; then the new sum.
                self.assertIn(words_for(total, target), said,
                              f"box {index}: Orca said {said}; its last words "
                              f"{self.orca.speech()[-12:]}; the page shows "
                              f"{self.page.sum_shown()!r}, focus on {self.page.focused()!r}")
                self.assertLessEqual(set(said), {WORDS["checked"], words_for(total, target)},
                                     f"box {index}: Orca said {said}")
            if index < BOX_COUNT - 1:
                said = self.press_and_hear("Tab", f"Tab to box {index + 1}")
                # As the focus first moves, Orca may give its context, the
                # group named by the task, whether it read it at the
                # opening or not; never again after.
                if index == 0 and said and said[0].startswith(TASK_LEAD):
                    task_heard, said = True, said[1:]
                self.assertEqual(len(said), 1, f"Tab to box {index + 1}: Orca said {said}")
                self.assertRegex(said[0], BOX_HEARD)
                # The place Orca says is the box that has the focus.
                self.assertTrue(said[0].startswith(self.page.focused()), said[0])
        self.assertEqual(total, target)
        self.assertTrue(task_heard, "Orca never read the task")


if __name__ == "__main__":
    run_tests()
