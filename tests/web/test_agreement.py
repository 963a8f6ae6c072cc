# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The page and the desktop window are one puzzle: the same title and
task, the same box in every cell, named alike, at the same place and size
at the desktop's size, each worth the same and told alike when ticked and
unticked, the focus walking them in the same order, and the same read-out.
The window's side is what window_facts prints of it.

    VELMARIN_WEB_PAGE=build-web/page VELMARIN_WINDOW_FACTS=build/tests/web/velmarin_window_facts \\
        python3 tests/web/test_agreement.py"""
import json
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import wait_until  # noqa: E402
from page import (BOX_COUNT, NOTHING_TICKED, Page, ServedPage,  # noqa: E402
                  needs_page_and_chromium, run_tests)

FACTS = os.environ.get("VELMARIN_WINDOW_FACTS", "")


@needs_page_and_chromium
@unittest.skipUnless(FACTS and os.access(FACTS, os.X_OK),
                     "no window_facts built (VELMARIN_WINDOW_FACTS)")
class AgreementTest(ServedPage):
    @classmethod
    def setUpClass(cls):
        cls.window = json.loads(subprocess.run([FACTS], capture_output=True, check=True,
                                               text=True, timeout=60).stdout)
        super().setUpClass()

    def test_texts_names_and_places(self):
        page, window = self.page, self.window
        self.assertEqual(self.browser.evaluate("document.title"), window["title"])
        tree = page.tree()
        self.assertEqual(page.task_group(tree)["name"], window["task"])
        controls = page.controls()
        self.assertEqual(controls["window"][2:], window["size"])
        names = [node["name"] for node in page.nodes(tree, "checkbox")]
        self.assertEqual(names, [cell["name"] for cell in window["cells"]])
        for cell, facts in enumerate(window["cells"]):
            for shown, expected in zip(controls["boxes"][cell], facts["rect"]):
                self.assertAlmostEqual(shown, expected, places=1, msg=f"cell {cell}")
        self.assertEqual(page.readout(tree)["name"], window["readout"]["name"])
        for shown, expected in zip(controls["readout"], window["readout"]["rect"]):
            self.assertAlmostEqual(shown, expected, places=1, msg="the read-out")

    def test_values_words_and_focus(self):
        page, browser = self.page, self.browser
        for cell, facts in enumerate(self.window["cells"]):
            browser.click_at(*page.cell_centre(cell))
            page.wait_for(facts["alone"], facts["told"])
            browser.click_at(*page.cell_centre(cell))
            page.wait_for("", facts["told_unticked"])
        self.assertEqual(facts["told_unticked"], NOTHING_TICKED)

        page = Page(browser, self.server.url)
        walked = []
        for _ in range(BOX_COUNT + 1):
            walked.append(wait_until(page.focused, "the focus"))
            browser.press("Tab")
        self.assertEqual(walked, self.window["focus"])


if __name__ == "__main__":
    run_tests()
