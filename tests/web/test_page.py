# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The puzzle's page played in a real Chromium: what it shows, a whole game
by mouse and one by keys, with every sum read back from what Chromium gives
screen readers, the announcement of each sum, and the boxes' states both
ways.

    VELMARIN_WEB_PAGE=build-web/page python3 tests/web/test_page.py"""
import difflib
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from browser import Browser, Server, chromium_path, wait_until  # noqa: E402
from player import (BOX_COUNT, BOX_NAME, COLUMNS, ROWS, SKIPPED_STATUS, TASK_LEAD,  # noqa: E402
                    TITLE)

PAGE = os.environ.get("VELMARIN_WEB_PAGE", "")
# The window's size on the desktop, in CSS pixels, and where in it the task
# text and the boxes are (ui/layout.h at 96 DPI).
WINDOW_SIZE = (281, 126)
TASK_TEXT = (8, 0, 265, 73)
CELLS_LEFT, CELLS_TOP, PITCH, BOX_SIDE = 8, 72, 16, 17
NOTHING_TICKED = "Сумма: ни один флажок не отмечен"


def box_names():
    """The boxes' names in their order in the grid, row by row."""
    return [BOX_NAME.format(row=cell // COLUMNS + 1, column=cell % COLUMNS + 1)
            for cell in range(ROWS * COLUMNS)]


class Page:
    """The puzzle as Chromium shows it, to the eye and to screen readers."""

    def __init__(self, browser, url=None):
        """Opens the page at url, or takes the one the browser opened."""
        self.browser = browser
        if url:
            before = browser.evaluate("performance.timeOrigin")
            browser.open(url)
            wait_until(lambda: browser.evaluate("performance.timeOrigin") != before,
                       "the page to load")
        # The window is up once Qt has drawn it and made its elements.
        wait_until(lambda: browser.evaluate(
            "document.querySelector('#qt-shadow-container')?.shadowRoot"
            "?.querySelectorAll('.qt-window-a11y-container input[type=checkbox]').length"
        ) == BOX_COUNT, "the page's window and its boxes", 60)
        self.origin = tuple(browser.evaluate(
            "(r => [r.left, r.top])(document.querySelector('#screen').getBoundingClientRect())"))

    def tree(self):
        return self.browser.accessibility_tree()

    @staticmethod
    def nodes(tree, role):
        return [node for node in tree.values() if node["role"] == role]

    def task_group(self, tree):
        """The group of the boxes and the read-out, named by the task."""
        (group,) = [node for node in self.nodes(tree, "group")
                    if node["name"].startswith(TASK_LEAD)]
        return group

    def boxes(self, tree=None):
        """The boxes by name, each with whether it is ticked."""
        return {node["name"]: node["properties"].get("checked") == "true"
                for node in self.nodes(tree or self.tree(), "checkbox")}

    def readout(self, tree=None):
        (field,) = [node for node in self.nodes(tree or self.tree(), "textbox")
                    if node["name"] == "Сумма"]
        return field

    def announcement(self, tree=None):
        tree = tree or self.tree()
        (region,) = self.nodes(tree, "status")
        return "".join(self.texts(tree, region))

    def texts(self, tree, node):
        for child_id in node["child_ids"]:
            child = tree.get(child_id)
            if child is None:
                continue
            if child["role"] in ("StaticText", "InlineTextBox"):
                if child["role"] == "StaticText":
                    yield child["name"]
            else:
                yield from self.texts(tree, child)

    def focused(self):
        """The name of what has the browser's focus, as screen readers see it."""
        names = [node["name"] for node in self.tree().values()
                 if node["properties"].get("focused") and node["role"] != "RootWebArea"]
        return names[0] if len(names) == 1 else None

    def sum_shown(self):
        return self.readout()["value"] or ""

    def cell_centre(self, cell):
        row, column = divmod(cell, COLUMNS)
        return (self.origin[0] + CELLS_LEFT + PITCH * column + BOX_SIDE // 2,
                self.origin[1] + CELLS_TOP + PITCH * row + BOX_SIDE // 2)

    def wait_for(self, expected_sum, expected_words):
        """Waits until the read-out and the announcement agree with a tick."""
        def settled():
            tree = self.tree()
            return (self.readout(tree)["value"] or "") == expected_sum and \
                self.announcement(tree) == expected_words
        try:
            wait_until(settled, f"the read-out {expected_sum!r} and {expected_words!r}")
        except AssertionError as error:
            raise AssertionError(f"{error}; it shows {self.sum_shown()!r}, "
                                 f"says {self.announcement()!r}") from None


def words_for(total, target):
    if total == 0:
        return NOTHING_TICKED
    return f"Сумма: {total}, задача решена" if total == target else f"Сумма: {total}"


def needs_page_and_chromium(test_class):
    """Skips the tests, saying why, without the page or Chromium."""
    test_class = unittest.skipUnless(chromium_path(),
                                     "Chromium is not installed (Debian's chromium)")(test_class)
    return unittest.skipUnless(PAGE and os.path.isfile(os.path.join(PAGE, "index.html")),
                               "no page built: scripts/web builds it (VELMARIN_WEB_PAGE)"
                               )(test_class)


@needs_page_and_chromium
class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(PAGE)
        cls.browser = Browser()
        cls.page = Page(cls.browser, cls.server.url)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def target(self, tree):
        group = self.page.task_group(tree)
        match = re.search(r"(\d{10})\.$", group["name"])
        self.assertTrue(match, group["name"])
        return int(match.group(1))

    def test_01_the_page_shows_the_window_at_its_size(self):
        browser = self.browser
        self.assertEqual(browser.evaluate("document.documentElement.lang"), "ru")
        self.assertEqual(browser.evaluate("document.title"), TITLE)
        size = browser.evaluate(
            "(r => [r.width, r.height])(document.querySelector('#qt-shadow-container')"
            ".shadowRoot.querySelector('.qt-window').getBoundingClientRect())")
        self.assertEqual(tuple(size), WINDOW_SIZE)

        # The task, read from the pixels as a player reads it; it ends with
        # the target that screen readers are given too.
        from PIL import Image
        left, top = self.page.origin
        x, y, width, height = TASK_TEXT
        shot = browser.screenshot().crop((left + x, top + y, left + x + width, top + y + height))
        shot = shot.convert("L").resize((width * 4, height * 4), Image.LANCZOS)
        with tempfile.TemporaryDirectory() as folder:
            picture = os.path.join(folder, "task.png")
            shot.save(picture)
            text = subprocess.run(["tesseract", picture, "-", "-l", "rus", "--psm", "6"],
                                  capture_output=True, check=True, text=True).stdout
        text = " ".join(text.split())
        likeness = difflib.SequenceMatcher(None, text[:len(TASK_LEAD)], TASK_LEAD).ratio()
        self.assertGreater(likeness, 0.9, f"the task text reads {text!r}")
        self.assertTrue(text.endswith(f" {self.target(self.page.tree())}."), text)

    def test_02_screen_readers_get_the_controls_and_nothing_else(self):
        tree = self.page.tree()
        group = self.page.task_group(tree)
        # The group holds the boxes, in the grid's order, and the read-out.
        members = [tree[i] for i in group["child_ids"] if i in tree]
        self.assertEqual([m["name"] for m in members if m["role"] == "checkbox"], box_names())
        self.assertEqual(self.page.boxes(tree), dict.fromkeys(box_names(), False))
        readout = self.page.readout(tree)
        self.assertIn(readout["parent_id"], [n for n, v in tree.items() if v is group])
        self.assertEqual(readout["properties"].get("readonly"), True)
        self.assertFalse(readout["value"])
        # No button to turn screen readers on, no text field without a name,
        # nothing said yet.
        self.assertEqual(self.page.nodes(tree, "button"), [])
        unnamed = [n for n in tree.values() if n["role"] == "textbox" and not n["name"]]
        self.assertEqual(unnamed, [])
        self.assertEqual(self.page.announcement(tree), "")

    def test_03_a_whole_game_by_mouse(self):
        page, browser = self.page, self.browser
        target = self.target(page.tree())
        # Each box ticked alone tells its value, as the player finds out.
        values = {}
        for cell in range(BOX_COUNT):
            browser.click_at(*page.cell_centre(cell))
            wait_until(lambda: page.sum_shown(), f"a sum for cell {cell}")
            values[cell] = int(page.sum_shown())
            self.assertEqual(page.announcement(), words_for(values[cell], target))
            browser.click_at(*page.cell_centre(cell))
            page.wait_for("", NOTHING_TICKED)
            self.assertEqual(page.boxes(), dict.fromkeys(box_names(), False))
        self.assertEqual(sorted(values.values()), [1 << i for i in range(BOX_COUNT)])

        total = 0
        for cell, value in values.items():
            if target & value:
                browser.click_at(*page.cell_centre(cell))
                total += value
                page.wait_for(str(total), words_for(total, target))
        self.assertEqual(total, target)
        ticked = [name for name, on in page.boxes().items() if on]
        self.assertEqual(ticked, [box_names()[c] for c, v in values.items() if target & v])
        # An untick is told as an untick.
        first = ticked[0]
        cell = box_names().index(first)
        browser.click_at(*page.cell_centre(cell))
        total -= values[cell]
        page.wait_for(str(total) if total else "", words_for(total, target))
        self.assertFalse(page.boxes()[first])
        type(self).values = values

    def test_04_a_whole_game_by_keys(self):
        page, browser = self.page, self.browser
        type(self).page = page = Page(browser, self.server.url)
        target = self.target(page.tree())
        # The first box has the focus as the window opens, the browser's as
        # well as Qt's, so that screen readers read the box the keys act
        # on; Tab goes on in the boxes' own order, the order of their values.
        name_of = {value: box_names()[cell] for cell, value in self.values.items()}
        total = 0
        for index in range(BOX_COUNT):
            wait_until(lambda: page.focused() == name_of[1 << index],
                       f"the focus on {name_of[1 << index]}")
            if target >> index & 1:
                browser.press("space")
                total += 1 << index
                page.wait_for(str(total), words_for(total, target))
            browser.press("Tab")
        self.assertEqual(total, target)
        wait_until(lambda: page.focused() == "Сумма", "the focus on the read-out")
        self.assertEqual(sum(1 for on in page.boxes().values() if on), bin(target).count("1"))


if __name__ == "__main__":
    result = unittest.main(exit=False).result
    if result.wasSuccessful() and len(result.skipped) == result.testsRun:
        sys.exit(SKIPPED_STATUS)
    sys.exit(0 if result.wasSuccessful() else 1)
