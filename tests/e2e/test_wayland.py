# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The puzzle opens natively on a Wayland compositor."""

import harness
from harness import BOX_COUNT, TITLE


class Wayland(harness.DesktopTestCase):
    launch_puzzle = False

    def test_window_opens_with_its_boxes_and_read_out(self):
        # The program has no X display to fall back on: a window means Wayland.
        puzzle = self.desktop.launch_on_wayland()
        self.assertEqual(puzzle.window.name, TITLE)
        self.assertEqual(len(puzzle.boxes), BOX_COUNT)
        self.assertEqual(len({box.name for box in puzzle.boxes}), BOX_COUNT)
        self.assertEqual(puzzle.readout.name, "Сумма")
        self.assertEqual(puzzle.readout_text(), "")
        self.assertTrue(puzzle.label.name.startswith("Каждому флажку"))


if __name__ == "__main__":
    harness.run(__name__)
