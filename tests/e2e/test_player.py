# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""What a player sees and does in the real window, at one scale factor."""

import random

import player
from player import BOX_COUNT, COLUMNS, ROWS, TASK_LEAD, TITLE, is_ink, is_paper

LARGEST = str(2**BOX_COUNT - 1)


class Player(player.DesktopTestCase):
    def setUp(self):
        self.random = random.Random(1337)

    def tearDown(self):
        self.puzzle.untick_all()

    def test_opens_with_the_task_and_nothing_ticked(self):
        self.assertEqual(self.puzzle.window.name, TITLE)
        # The window a player sees is the first a screen reader finds.
        self.assertEqual(self.puzzle.window.parent[0], self.puzzle.window)
        self.assertEqual(self.puzzle.label.name, TASK_LEAD + str(self.puzzle.target()) + ".")
        self.assertEqual(len(self.puzzle.boxes), BOX_COUNT)
        self.assertEqual(self.puzzle.readout.name, player.EMPTY_READOUT_NAME)
        self.assertEqual(self.puzzle.readout_text(), "")
        for box in self.puzzle.boxes:
            self.assertFalse(self.puzzle.is_ticked(box), box.name)

    def test_layout_keeps_its_logical_size_at_every_scale(self):
        def assert_near(actual, expected, what):
            for got, wanted in zip(actual, expected):
                self.assertLessEqual(abs(got - wanted), 1, f"{what}: {actual} != {expected}")

        assert_near(self.puzzle.extents(self.puzzle.window)[2:], (281, 126), "window")
        assert_near(self.puzzle.relative_extents(self.puzzle.label), (8, 0, 265, 73), "task text")
        assert_near(self.puzzle.relative_extents(self.puzzle.readout), (184, 88, 89, 25),
                    "read-out")
        first_x, first_y, width, height = self.puzzle.relative_extents(self.puzzle.box_at(1, 1))
        for row in range(1, ROWS + 1):
            for column in range(1, COLUMNS + 1):
                box = self.puzzle.box_at(row, column)
                assert_near(self.puzzle.relative_extents(box),
                            (first_x + 16 * (column - 1), first_y + 16 * (row - 1), width, height),
                            box.name)

    def test_each_box_alone_shows_its_own_power_of_two(self):
        values = self.puzzle.discover_values()
        self.assertEqual(sorted(values.values()), [2**i for i in range(BOX_COUNT)])
        # The grid must not give the values away in reading order.
        reading_order = [values[self.puzzle.box_at(r, c)]
                         for r in range(1, ROWS + 1) for c in range(1, COLUMNS + 1)]
        self.assertNotEqual(reading_order, sorted(reading_order))
        self.assertNotEqual(reading_order, sorted(reading_order, reverse=True))

    def test_ticking_the_targets_boxes_in_any_order_shows_the_target(self):
        values = self.puzzle.discover_values()
        target = self.puzzle.target()
        chosen = [box for box in self.puzzle.boxes if values[box] & target]
        self.assertEqual(sum(values[box] for box in chosen), target)
        self.random.shuffle(chosen)
        for box in chosen:
            self.puzzle.click(box)
        self.puzzle.wait_for_readout(str(target))
        # With a sum, the read-out's name is its own, and says no more.
        self.assertEqual(self.puzzle.readout.name, player.READOUT_NAME)

    def test_all_boxes_show_the_largest_sum_wholly(self):
        boxes = list(self.puzzle.boxes)
        self.random.shuffle(boxes)
        for box in boxes:
            self.puzzle.click(box)
        self.puzzle.wait_for_readout(LARGEST)

        # Every digit shows whole: paper on both sides between frame and text.
        shot = self.puzzle.settled_screenshot(self.puzzle.readout)
        (width, height), pixels = shot.size, shot.load()
        inside = range(2, height - 2)
        inked = [any(is_ink(pixels[c, r]) for r in inside) for c in range(width)]
        paper = [all(is_paper(pixels[c, r]) for r in inside) for c in range(width)]
        first, last = inked.index(True), width - 1 - inked[::-1].index(True)
        self.assertTrue(any(paper[2:first]), "the first digit touches the left edge")
        self.assertTrue(any(paper[last + 1:width - 2]), "the last digit touches the right edge")
        runs = sum(1 for c in range(first, last + 1) if inked[c] and not inked[c - 1])
        self.assertEqual(runs, len(LARGEST), "every digit stands on its own")

    def test_task_text_is_not_cut_off_at_the_bottom(self):
        shot = self.puzzle.screenshot(self.puzzle.label)
        (width, height), pixels = shot.size, shot.load()
        inked_rows = [r for r in range(height) if any(is_ink(pixels[c, r]) for c in range(width))]
        self.assertTrue(inked_rows, "the task text is not drawn")
        self.assertLess(inked_rows[-1], height - 1, "the last line runs into the label's edge")


if __name__ == "__main__":
    player.run(__name__)
