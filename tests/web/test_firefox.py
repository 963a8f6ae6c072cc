# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The puzzle's page played in Debian's Firefox, driven over WebDriver
BiDi: a whole game by mouse, finding every box's value, and one on the
page opened again, which keeps nothing of the first, with Tab walking the
boxes in their own order. (Firefox does not tick a box for the space bar
that BiDi sends, on any page, so that game ticks the focused box by
mouse.)

    VELMARIN_WEB_PAGE=build-web/page python3 tests/web/test_firefox.py"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Server, wait_until  # noqa: E402
from firefox import Firefox, firefox_path  # noqa: E402
from page import (BOX_COUNT, PAGE, box_names, needs_page_and_chromium, run_tests,  # noqa: E402
                  target_of, words_for)

# What a player sees and hears of the page, read from its elements.
STATE = """(() => {
  const boxes = [...document.querySelectorAll('input[type=checkbox]')];
  const focus = document.activeElement;
  return {
    readout: document.querySelector('input[readonly]').value,
    said: document.querySelector('[role=status]').textContent,
    ticked: boxes.map((e) => e.checked),
    focused: focus && (focus.getAttribute('aria-label') || ''),
    task: document.querySelector('[role=group]').getAttribute('aria-labelledby') &&
        document.getElementById(document.querySelector('[role=group]')
            .getAttribute('aria-labelledby')).textContent,
  };
})()"""
CELLS = """(() => [...document.querySelectorAll('label')].map((e) => {
  const r = e.getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2];
}))()"""


@needs_page_and_chromium
@unittest.skipUnless(firefox_path(), "Firefox is not installed (Debian's firefox-esr)")
class FirefoxTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(PAGE)
        cls.firefox = Firefox()

    @classmethod
    def tearDownClass(cls):
        cls.firefox.close()
        cls.server.close()

    def open(self):
        self.firefox.open(self.server.url)
        wait_until(lambda: self.state()["focused"], "the page's program to start")

    def state(self):
        return self.firefox.evaluate(STATE)

    def settle(self, readout, said):
        return wait_until(lambda: (lambda s: s if (s["readout"], s["said"]) == (readout, said)
                                   else None)(self.state()),
                          f"the read-out {readout!r} and {said!r}")

    def test_1_a_whole_game_by_mouse(self):
        self.open()
        firefox = self.firefox
        target = target_of(self.state()["task"])
        centres = firefox.evaluate(CELLS)
        values = {}
        for cell, centre in enumerate(centres):
            firefox.click_at(*centre)
            shown = wait_until(lambda: self.state()["readout"], f"a sum for cell {cell}")
            values[cell] = int(shown)
            self.settle(shown, words_for(values[cell], target))
            firefox.click_at(*centre)
            self.settle("", words_for(0, target))
        self.assertEqual(sorted(values.values()), [1 << i for i in range(BOX_COUNT)])
        total = 0
        for cell, value in values.items():
            if target & value:
                firefox.click_at(*centres[cell])
                total += value
                self.settle(str(total), words_for(total, target))
        self.assertEqual(total, target)
        type(self).values = values

    def test_2_a_whole_game_by_the_focus(self):
        # The page opened again starts afresh, with nothing kept.
        self.open()
        self.assertEqual(self.state()["ticked"], [False] * BOX_COUNT)
        self.assertEqual(self.state()["readout"], "")
        firefox = self.firefox
        target = target_of(self.state()["task"])
        name_of = {value: box_names()[cell] for cell, value in self.values.items()}
        centres = firefox.evaluate(CELLS)
        total = 0
        for index in range(BOX_COUNT):
            wait_until(lambda: self.state()["focused"] == name_of[1 << index],
                       f"the focus on {name_of[1 << index]}")
            if target >> index & 1:
                firefox.click_at(*centres[box_names().index(name_of[1 << index])])
                total += 1 << index
                self.settle(str(total), words_for(total, target))
            firefox.press("Tab")
        self.assertEqual(total, target)
        wait_until(lambda: self.state()["focused"] == "Сумма", "the focus on the read-out")
        firefox.press("Tab", shift=True)
        wait_until(lambda: self.state()["focused"] == name_of[1 << 32], "the focus back")


if __name__ == "__main__":
    run_tests()
