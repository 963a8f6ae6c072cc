# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The puzzle's page played in a real Chromium: what it shows, what screen
readers get and what nothing in it tells, a whole game by mouse and one by
keys with every sum read back as screen readers read it, ticks made before
the program has arrived, and what the page says where it cannot run.

    VELMARIN_WEB_PAGE=build-web/page python3 tests/web/test_page.py"""
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server, wait_until  # noqa: E402
from page import (BOX_COUNT, NOTHING_TICKED, PAGE, TASK_LEAD, Page, ServedPage,  # noqa: E402
                  box_names, needs_page_and_chromium, run_tests, words_for)
from player import TITLE  # noqa: E402

# Every attribute of a box, and of the cell that holds it: the same for all
# of them but the name, which gives the place.
ATTRIBUTES = """[...document.querySelectorAll('input[type=checkbox]')].map((box) => {
  const all = (e) => e ? [...e.attributes].map((a) => [a.name, a.value]) : [];
  return {box: all(box), cell: all(box.closest('label')), parent: all(box.parentElement)};
})"""
# What the page shows a player, as text, but for the task.
TOLD = """document.body.innerText.replace(
    document.querySelector('main p').innerText, '').trim()"""


@needs_page_and_chromium
class PageTest(ServedPage):
    def test_01_the_page_shows_the_window_at_its_size(self):
        browser = self.browser
        self.assertEqual(browser.evaluate("document.documentElement.lang"), "ru")
        self.assertEqual(browser.evaluate("document.title"), TITLE)
        controls = self.page.controls()
        self.assertEqual(controls["window"][2:], [281, 126])

        # The task, read from the pixels as a player reads it; it ends with
        # the target that screen readers are given too.
        from PIL import Image
        left, top = controls["window"][:2]
        x, y, width, height = controls["task"]
        shot = browser.screenshot().crop((left + x, top + y, left + x + width, top + y + height))
        shot = shot.convert("L").resize((round(width) * 4, round(height) * 4), Image.LANCZOS)
        with tempfile.TemporaryDirectory() as folder:
            picture = os.path.join(folder, "task.png")
            shot.save(picture)
            text = subprocess.run(["tesseract", picture, "-", "-l", "rus", "--psm", "6"],
                                  capture_output=True, check=True, text=True).stdout
        text = " ".join(text.split())
        likeness = difflib.SequenceMatcher(None, text[:len(TASK_LEAD)], TASK_LEAD).ratio()
        self.assertGreater(likeness, 0.9, f"the task text reads {text!r}")
        self.assertTrue(text.endswith(f" {self.page.target()}."), text)

    def test_02_screen_readers_get_the_controls_once_and_nothing_else(self):
        page = self.page
        tree = page.tree()
        group = page.task_group(tree)

        # The group holds the boxes, in the grid's order, and the read-out.
        def members(node):
            for child_id in node["child_ids"]:
                child = tree.get(child_id)
                if child and child["role"] in ("checkbox", "textbox"):
                    yield child
                elif child:
                    yield from members(child)
        inside = list(members(group))
        self.assertEqual([m["name"] for m in inside if m["role"] == "checkbox"], box_names())
        self.assertEqual([m["name"] for m in inside if m["role"] == "textbox"], ["Сумма"])
        self.assertEqual(page.boxes(tree), dict.fromkeys(box_names(), False))
        readout = page.readout(tree)
        self.assertTrue(readout["properties"].get("readonly"))
        self.assertFalse(readout["value"])
        self.assertEqual(page.announcement(tree), "")
        # The task is the group's name, and nowhere else in the tree.
        told = [n for n in tree.values() if TASK_LEAD[:40] in (n["name"] or "")]
        self.assertEqual(told, [group])
        # Nothing else to reach: no button, no link, no text field without a
        # name; and nothing that takes the focus is hidden from sight.
        self.assertEqual([n["role"] for n in tree.values()
                          if n["role"] in ("button", "link", "image")], [])
        self.assertEqual([n for n in page.nodes(tree, "textbox") if not n["name"]], [])
        hidden_stops = self.browser.evaluate("""[...document.querySelectorAll(
            'a[href], button, input, select, textarea, [tabindex]')].filter((e) => {
              const r = e.getBoundingClientRect();
              return e.tabIndex >= 0 && (r.width < 4 || r.height < 4 ||
                  getComputedStyle(e).visibility !== 'visible');
            }).length""")
        self.assertEqual(hidden_stops, 0)

    def test_03_nothing_in_the_page_tells_a_box_by_its_value(self):
        attributes = self.browser.evaluate(ATTRIBUTES)
        self.assertEqual(len(attributes), BOX_COUNT)
        names = box_names()
        first = dict(attributes[0]["box"])
        first.pop("aria-label")
        for cell, found in enumerate(attributes):
            box = dict(found["box"])
            self.assertEqual(box.pop("aria-label"), names[cell])
            # The rest is alike for every box and cell: nothing to tell them
            # apart by, let alone their values.
            self.assertEqual(box, first)
            self.assertEqual(found["cell"], attributes[0]["cell"])
            self.assertEqual(found["parent"], attributes[0]["parent"])
        self.assertNotIn("id", dict(attributes[0]["box"]))
        # Nor does the markup hold anything else that looks like a box's
        # number, outside its text.
        markup = self.browser.evaluate("document.querySelector('main').outerHTML")
        markup = markup.replace(TASK_LEAD, "")
        for index in range(BOX_COUNT):
            for tell in (f"_{index}\"", f"Check1_{index}", f"data-index=\"{index}\""):
                self.assertNotIn(tell, markup)

    def test_04_a_whole_game_by_mouse(self):
        page, browser = self.page, self.browser
        target = page.target()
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

    def test_05_a_whole_game_by_keys(self):
        browser = self.browser
        page = Page(browser, self.server.url)
        target = page.target()
        # The first box has the focus as the page opens; Tab goes on in the
        # boxes' own order, the order of their values, and on to the
        # read-out; Shift+Tab goes back.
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
        for index in (32, 31):
            browser.press("Tab", shift=True)
            wait_until(lambda: page.focused() == name_of[1 << index],
                       f"the focus back on {name_of[1 << index]}")

    def test_06_ticks_before_the_program_arrives_count(self):
        browser = self.browser
        browser.call("Fetch.enable", patterns=[{"urlPattern": "*velmarin.wasm"}])
        try:
            browser.events.clear()
            page = Page.__new__(Page)
            page.browser = browser
            page.load(self.server.url)
            paused = wait_until(lambda: next((e for e in browser.events
                                              if e.get("method") == "Fetch.requestPaused"), None),
                                "the program's request")
            # The page shows and takes ticks while its program is held back.
            cells = [c for c, v in self.values.items() if v in (1 << 3, 1 << 20)]
            for cell in cells:
                browser.click_at(*page.cell_centre(cell))
            self.assertEqual(page.sum_shown(), "")
            browser.call("Fetch.continueRequest", requestId=paused["params"]["requestId"])
        finally:
            browser.call("Fetch.disable")
        total = (1 << 3) + (1 << 20)
        page.wait_for(str(total), words_for(total, page.target()))
        # The player's own focus stays where they put it.
        self.assertEqual(page.focused(), box_names()[cells[-1]])


@needs_page_and_chromium
class FailureTest(unittest.TestCase):
    """What the page says where it cannot run: in Russian, what is wrong
    and what the player can do, and no developer's text."""

    @classmethod
    def setUpClass(cls):
        cls.server = Server(PAGE)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def shown_after(self, prepare, server=None):
        browser = Browser(width=600, height=400)
        try:
            prepare(browser)
            browser.call("Page.enable")
            browser.call("Page.navigate", url=(server or self.server).url)
            wait_until(lambda: browser.evaluate("document.readyState") == "complete",
                       "the page to load")
            return wait_until(lambda: browser.evaluate(TOLD), "the page to say what is wrong")
        finally:
            browser.close()

    def assert_told(self, told, *words):
        told = " ".join(told.split())
        for word in words:
            self.assertIn(word, told)
        self.assertIsNone(re.search(r"[A-Za-z]{3,}", told.replace("JavaScript", "")
                                    .replace("WebAssembly", "")), told)

    def test_without_javascript(self):
        shown = self.shown_after(lambda b: b.call("Emulation.setScriptExecutionDisabled",
                                                  value=True))
        self.assert_told(shown, "JavaScript", "обновите страницу")

    def test_without_webassembly(self):
        shown = self.shown_after(lambda b: b.call(
            "Page.addScriptToEvaluateOnNewDocument", source="delete window.WebAssembly;"))
        self.assert_told(shown, "WebAssembly", "другом браузере")

    def test_with_a_file_missing_or_out_of_reach(self):
        for missing in ("velmarin.wasm", "velmarin.js"):
            with self.subTest(missing=missing), tempfile.TemporaryDirectory() as folder:
                # Not on the server, which says so...
                page = os.path.join(folder, "page")
                shutil.copytree(PAGE, page)
                for name in os.listdir(page):
                    if name.startswith(missing):
                        os.remove(os.path.join(page, name))
                server = Server(page)
                try:
                    shown = self.shown_after(lambda browser: None, server)
                finally:
                    server.close()
                self.assert_told(shown, "не целиком", "обновите страницу")

                # ...or not to be had at all.
                def block(browser):
                    browser.call("Network.enable")
                    browser.call("Network.setBlockedURLs", urls=["*" + missing])
                self.assert_told(self.shown_after(block), "не целиком", "обновите страницу")


if __name__ == "__main__":
    run_tests()
