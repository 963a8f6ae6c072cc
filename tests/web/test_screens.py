# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The page on every screen, in a real Chromium: on phones held upright and
sideways, where a tap anywhere in a box's cell ticks that box; on desktops
and under zoom, at the size the screen allows with the task whole; in
light, dark and forced colours, judged from its pixels; and checked by
axe-core inside the page.

    VELMARIN_WEB_PAGE=build-web/page VELMARIN_AXE=axe.min.js \\
        python3 tests/web/test_screens.py"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page import (BOX_COUNT, Page, ServedPage, needs_page_and_chromium,  # noqa: E402
                  run_tests)

AXE = os.environ.get("VELMARIN_AXE", "")
DESKTOP = (281, 126)
TICKED = "[...document.querySelectorAll('input[type=checkbox]')].map((e) => e.checked)"
# Whether the task's text shows whole: nothing of it cut off at its box's
# edges, and its box inside the viewport.
TASK_WHOLE = """(() => {
  const task = document.querySelector('main p');
  const r = task.getBoundingClientRect();
  return task.scrollHeight <= task.clientHeight + 1 && task.scrollWidth <= task.clientWidth + 1 &&
      r.left >= 0 && r.right <= innerWidth + 0.5 && r.top >= 0;
})()"""


def luminance(pixel):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in pixel[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


@needs_page_and_chromium
class ScreensTest(ServedPage):
    open_page = False

    def open(self, width, height, scale=1, phone=False, **media):
        self.browser.emulate(width, height, scale, mobile=phone, touch=phone)
        self.browser.prefer(**media)
        return Page(self.browser, self.server.url)

    def test_phones_upright_and_sideways(self):
        # A box's least side, in CSS pixels, on each.
        for (width, height), least in (((360, 740), 17), ((740, 360), 24)):
            with self.subTest(viewport=(width, height)):
                page = self.open(width, height, scale=3, phone=True)
                controls = page.controls()
                if width < height:
                    self.assertGreaterEqual(controls["window"][2], width - 16, "fills the width")
                for box in controls["boxes"]:
                    self.assertGreaterEqual(min(box[2:]), least)
                self.assertTrue(self.browser.evaluate(TASK_WHOLE))
                # Pinch-zoom is left to the browser.
                self.assertNotRegex(self.browser.evaluate(
                    "document.querySelector('meta[name=viewport]').content"),
                    r"user-scalable|maximum-scale")
                self.assertEqual(self.browser.evaluate(
                    "getComputedStyle(document.querySelector('label')).touchAction"),
                    "manipulation")
                # A tap anywhere in a cell, its middle or near a corner,
                # ticks that cell's box and no other; a second unticks it.
                pitch = controls["cells"][0][2]
                corners = [(0, 0), (0.4, 0.4), (-0.4, 0.4), (0.4, -0.4), (-0.4, -0.4)]
                for cell in range(BOX_COUNT):
                    dx, dy = corners[cell % len(corners)]
                    point = page.cell_centre(cell, (dx * pitch, dy * pitch))
                    self.browser.tap_at(*point)
                    expected = [c == cell for c in range(BOX_COUNT)]
                    self.assertEqual(self.browser.evaluate(TICKED), expected, f"cell {cell}")
                    self.browser.tap_at(*point)
                    self.assertEqual(self.browser.evaluate(TICKED), [False] * BOX_COUNT)

    def test_desktops_and_zoom(self):
        # Viewports in CSS pixels: desktops, and a desktop's at 200 % and
        # 400 % zoom, and narrower than the window itself.
        for width, height in ((297, 300), (1280, 800), (1920, 1080), (640, 400), (320, 200),
                              (250, 400)):
            with self.subTest(viewport=(width, height)):
                page = self.open(width, height)
                left, top, shown_width, shown_height = page.controls()["window"]
                self.assertAlmostEqual(shown_width / shown_height, DESKTOP[0] / DESKTOP[1],
                                       places=2)
                self.assertLessEqual(shown_width, width)
                if width >= DESKTOP[0] + 16:
                    self.assertGreaterEqual(shown_width, DESKTOP[0])
                self.assertTrue(self.browser.evaluate(TASK_WHOLE))

    def pixels(self, page, scale):
        shot = self.browser.screenshot()
        controls = page.controls()
        window = controls["window"]

        def device(rect):
            return [round((window[i % 2] + v if i < 2 else v) * scale)
                    for i, v in enumerate(rect)]
        return shot, controls, device

    def test_light_dark_and_forced_colours(self):
        scale = 2
        for media in ({"prefers_color_scheme": "light"}, {"prefers_color_scheme": "dark"},
                      {"forced_colors": "active"},
                      {"forced_colors": "active", "prefers_color_scheme": "dark"}):
            with self.subTest(**media):
                page = self.open(600, 300, scale, **media)
                shot, controls, device = self.pixels(page, scale)
                paper = shot.getpixel((2, 2))
                # The page follows the setting, not only its window.
                if media.get("prefers_color_scheme") == "dark" and "forced_colors" not in media:
                    self.assertLess(luminance(paper), 0.1, paper)
                for cell, box in enumerate(controls["boxes"]):
                    x, y, w, h = device(box)
                    fill = shot.getpixel((x + w // 2, y + h // 2))
                    # Across the box's left edge, at half its height.
                    edge = [shot.getpixel((x + d, y + h // 2)) for d in range(-1, 2 * scale + 1)]
                    outline = max(edge, key=lambda p: min(contrast(p, fill), contrast(p, paper)))
                    self.assertGreaterEqual(min(contrast(outline, fill), contrast(outline, paper)),
                                            3, f"cell {cell}: {outline} on {fill} and {paper}")
                x, y, w, h = device(controls["task"])
                ink = max((shot.getpixel((i, j)) for i in range(x, x + w, 2)
                           for j in range(y, y + h, 2)), key=lambda p: contrast(p, paper))
                self.assertGreaterEqual(contrast(ink, paper), 4.5, f"text {ink} on {paper}")

                # The focus shows from the start: above the first box, its
                # ring covers what is above any other box.
                focused = self.browser.evaluate(
                    "[...document.querySelectorAll('input[type=checkbox]')]"
                    ".indexOf(document.activeElement)")
                other = (focused + 1) % BOX_COUNT
                ring = []
                for cell in (focused, other):
                    x, y, w, h = device(controls["boxes"][cell])
                    ring.append(shot.getpixel((x + w // 2, y - 2 * scale)))
                self.assertGreaterEqual(contrast(ring[0], ring[1]), 3, f"ring {ring}")

    @unittest.skipUnless(AXE and os.path.isfile(AXE), "no axe-core (VELMARIN_AXE)")
    def test_axe_finds_nothing_serious(self):
        with open(AXE, encoding="utf-8") as source:
            axe = source.read()
        for media in ({"prefers_color_scheme": "light"}, {"prefers_color_scheme": "dark"}):
            with self.subTest(**media):
                self.open(600, 300, **media)
                self.browser.evaluate(axe + "\n;0")
                found = self.browser.evaluate("""axe.run(document, {resultTypes: ['violations']})
                    .then((r) => r.violations.filter((v) => ['serious', 'critical']
                        .includes(v.impact)).map((v) => v.id + ': ' + v.help))""")
                self.assertEqual(found, [])


if __name__ == "__main__":
    run_tests()
