# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The puzzle's page as Chromium shows it: to the eye, where its boxes are,
and to screen readers, through the accessibility tree that Chromium gives
them. It knows the page's markup only as far as a player's tools see it:
check boxes, a read-only field and a live region."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from browser import Browser, Server, chromium_path, wait_until  # noqa: E402
from player import BOX_COUNT, BOX_NAME, COLUMNS, ROWS, SKIPPED_STATUS, TASK_LEAD  # noqa: E402,F401

PAGE = os.environ.get("VELMARIN_WEB_PAGE", "")
NOTHING_TICKED = "Сумма: ни один флажок не отмечен"
# A viewport in which the window has its desktop size, 281 x 126 CSS pixels.
DESKTOP_VIEWPORT = (297, 300)

# The page's boxes and read-out, in document order, with their rectangles
# in CSS pixels from the window's top left corner.
CONTROLS = """(() => {
  const window = document.querySelector('main').getBoundingClientRect();
  const box = (e) => { const r = e.getBoundingClientRect();
    return [r.left - window.left, r.top - window.top, r.width, r.height]; };
  return {
    window: [window.left, window.top, window.width, window.height],
    boxes: [...document.querySelectorAll('input[type=checkbox]')].map(box),
    cells: [...document.querySelectorAll('input[type=checkbox]')]
        .map((e) => box(e.closest('label') || e)),
    readout: box(document.querySelector('input[readonly]')),
    task: box(document.querySelector('main p')),
  };
})()"""


def box_names():
    """The boxes' names in their order in the grid, row by row."""
    return [BOX_NAME.format(row=cell // COLUMNS + 1, column=cell % COLUMNS + 1)
            for cell in range(ROWS * COLUMNS)]


def words_for(total, target):
    if total == 0:
        return NOTHING_TICKED
    return f"Сумма: {total}, задача решена" if total == target else f"Сумма: {total}"


def target_of(task):
    match = re.search(r"(\d{10})\.$", task)
    assert match, task
    return int(match.group(1))


class Page:
    """The puzzle in one of a Chromium's tabs."""

    def __init__(self, browser, url=None):
        """Opens the page at url, or takes the one the browser opened, and
        waits until its program has started: it gives the first box the
        focus."""
        self.browser = browser
        if url:
            self.load(url)
        wait_until(lambda: browser.evaluate(
            "document.activeElement && document.activeElement.type === 'checkbox'"),
            "the page's program to start", 60)

    def load(self, url):
        before = self.browser.evaluate("performance.timeOrigin")
        self.browser.open(url)
        wait_until(lambda: self.browser.evaluate("performance.timeOrigin") != before and
                   self.browser.evaluate("document.readyState") == "complete", "the page to load")

    def controls(self):
        return self.browser.evaluate(CONTROLS)

    def tree(self):
        return self.browser.accessibility_tree()

    @staticmethod
    def nodes(tree, role):
        return [node for node in tree.values() if node["role"] == role]

    def task_group(self, tree=None):
        """The group of the boxes and the read-out, named by the task."""
        tree = tree or self.tree()
        (group,) = [node for node in self.nodes(tree, "group")
                    if node["name"].startswith(TASK_LEAD)]
        return group

    def target(self):
        return target_of(self.task_group()["name"])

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
            if child["role"] == "StaticText":
                yield child["name"]
            elif child["role"] != "InlineTextBox":
                yield from self.texts(tree, child)

    def focused(self):
        """The name of what has the browser's focus, as screen readers see it."""
        names = [node["name"] for node in self.tree().values()
                 if node["properties"].get("focused") and node["role"] != "RootWebArea"]
        return names[0] if len(names) == 1 else None

    def sum_shown(self):
        return self.readout()["value"] or ""

    def cell_centre(self, cell, offset=(0, 0)):
        """A point in a cell, in the viewport's CSS pixels: its centre, or
        that moved by offset."""
        controls = self.controls()
        left, top, width, height = controls["cells"][cell]
        return (controls["window"][0] + left + width / 2 + offset[0],
                controls["window"][1] + top + height / 2 + offset[1])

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


class ServedPage(unittest.TestCase):
    """Tests of the page served to one headless Chromium, at a viewport in
    which the window has its desktop size; opened once, unless open_page is
    false."""

    open_page = True

    @classmethod
    def setUpClass(cls):
        cls.server = Server(PAGE)
        cls.addClassCleanup(cls.server.close)
        cls.browser = Browser(width=DESKTOP_VIEWPORT[0], height=DESKTOP_VIEWPORT[1])
        cls.addClassCleanup(cls.browser.close)
        if cls.open_page:
            cls.page = Page(cls.browser, cls.server.url)


def needs_page_and_chromium(test_class):
    """Skips the tests, saying why, without the page or Chromium."""
    test_class = unittest.skipUnless(chromium_path(),
                                     "Chromium is not installed (Debian's chromium)")(test_class)
    return unittest.skipUnless(PAGE and os.path.isfile(os.path.join(PAGE, "index.html")),
                               "no page built: scripts/web builds it (VELMARIN_WEB_PAGE)"
                               )(test_class)


def run_tests():
    """Runs the file's tests; all of them skipped is the skipped status."""
    result = unittest.main(exit=False).result
    if result.wasSuccessful() and len(result.skipped) == result.testsRun:
        sys.exit(SKIPPED_STATUS)
    sys.exit(0 if result.wasSuccessful() else 1)
