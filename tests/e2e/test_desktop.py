# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The window on one desktop set up by the environment (a widget style, a
font DPI with Qt's scaling on or off, a default font), judged from the
pixels on the real X display: the task text, every reading and every box
show whole."""


import player
from player import BOX_COUNT, COLUMNS, ROWS, is_ink, is_paper
from private_desktop import wait_until

LARGEST = 2**BOX_COUNT - 1


def differs(pixel, background):
    return sum(abs(a - b) for a, b in zip(pixel, background)) > 24


class OnThisDesktop(player.DesktopTestCase):
    def tearDown(self):
        self.tick({})

    def tick(self, boxes):
        """Leaves exactly the given boxes ticked."""
        for box in self.puzzle.boxes:
            if self.puzzle.is_ticked(box) != (box in boxes):
                self.puzzle.toggle_and_wait(box)

    def grid_top(self):
        return min(self.puzzle.extents(box)[1] for box in self.puzzle.boxes)

    def test_task_text_shows_whole_above_the_grid(self):
        shot = self.puzzle.screenshot(self.puzzle.label)
        (width, height), pixels = shot.size, shot.load()
        label_top = self.puzzle.extents(self.puzzle.label)[1]
        grid_top = round((self.grid_top() - label_top) * self.puzzle.scale)
        inked = [(x, y) for y in range(height) for x in range(width) if is_ink(pixels[x, y])]
        self.assertTrue(inked, "the task text is not drawn")
        lowest = max(y for _, y in inked)
        self.assertLess(lowest, min(height - 1, grid_top),
                        "the last line is cut off or in the grid")
        self.assertLess(max(x for x, _ in inked), width - 1, "the text runs into the label's edge")

    def first_ink(self, values, reading):
        """Ticks the boxes that make up a reading and finds where its ink starts,
        counted in device pixels from the read-out's inner edge."""
        self.tick({box for box in self.puzzle.boxes if values[box] & reading})
        self.puzzle.wait_for_readout(str(reading))
        shot = self.puzzle.settled_screenshot(self.puzzle.readout)
        (width, height), pixels = shot.size, shot.load()
        middle = range(height // 4, height * 3 // 4 + 1)
        paper = [all(is_paper(pixels[x, y]) for y in middle) for x in range(width)]
        inked = [any(is_ink(pixels[x, y]) for y in middle) for x in range(width)]
        self.assertIn(True, paper, "the read-out has no paper inside its frame")
        inside = paper.index(True)  # the frame lies to the left of it
        self.assertIn(True, inked[inside:], f"{reading} draws nothing")
        return inked.index(True, inside) - inside

    def test_widest_reading_and_the_target_start_where_their_first_digit_does(self):
        # A reading too wide for the read-out scrolls, and its first digit is
        # drawn further left than the same digit alone, or not at all.
        values = self.puzzle.discover_values()
        for reading in (LARGEST, self.puzzle.target()):
            leading = int(str(reading)[0])
            self.assertEqual(self.first_ink(values, reading), self.first_ink(values, leading),
                             f"{reading} has scrolled: its first digit is not where {leading} is")

    def cells(self):
        """Every box's cell, in logical pixels from the window's corner. The grid
        starts at the task text's left edge, its middle row lines up with the
        read-out, and its pitch is how far apart neighbouring boxes stand."""
        left = self.puzzle.relative_extents(self.puzzle.label)[0]
        middle = self.puzzle.relative_extents(self.puzzle.readout)[1]
        pitch = (self.puzzle.extents(self.puzzle.box_at(1, 2))[0]
                 - self.puzzle.extents(self.puzzle.box_at(1, 1))[0])
        return {self.puzzle.box_at(row, column):
                (left + pitch * (column - 1), middle + pitch * (row - 2), pitch)
                for row in range(1, ROWS + 1) for column in range(1, COLUMNS + 1)}

    def drawn_in_cells(self):
        """What each box's cell shows: the smallest rectangle around all that differs
        from the window's background, in device pixels from the cell's corner."""
        self.puzzle.click(self.puzzle.readout)  # no box keeps the focus
        wait_until(lambda: self.puzzle.focused() == self.puzzle.readout, "the focus")
        shot = self.puzzle.settled_screenshot(self.puzzle.window)
        pixels = shot.load()
        background = pixels[1, shot.height - 2]
        scale = self.puzzle.scale
        drawn = {}
        for box, (x, y, pitch) in self.cells().items():
            x0, y0, side = round(x * scale), round(y * scale), round(pitch * scale)
            points = [(cx, cy) for cy in range(side) for cx in range(side)
                      if differs(pixels[x0 + cx, y0 + cy], background)]
            extent = None
            if points:
                extent = (min(p[0] for p in points), min(p[1] for p in points),
                          max(p[0] for p in points), max(p[1] for p in points))
            drawn[box] = (extent, side)
        return drawn

    def test_every_box_shows_its_whole_frame_and_tick_in_its_cell(self):
        unticked = self.drawn_in_cells()
        self.tick(set(self.puzzle.boxes))
        ticked = self.drawn_in_cells()
        for box, (frame, side) in unticked.items():
            self.assertIsNotNone(frame, f"{box.name} draws nothing")
            left, top, right, bottom = frame
            self.assertLessEqual(abs((right - left) - (bottom - top)), 1,
                                 f"{box.name} is cut to {frame}")
            self.assertLess(right, side - 1, f"{box.name} runs into the next cell")
            self.assertLess(bottom, side - 1, f"{box.name} runs into the row below")
            self.assertEqual(ticked[box][0], frame, f"{box.name}: the tick leaves the frame")


if __name__ == "__main__":
    player.run(__name__)
