"""The puzzle opens natively on a Wayland compositor."""

import unittest

import harness
from harness import BOX_COUNT, TITLE


def setUpModule():
    global desktop  # pylint: disable=global-variable-undefined
    desktop = harness.Desktop().__enter__()


def tearDownModule():
    desktop.close()


class Wayland(unittest.TestCase):
    def test_window_opens_with_its_boxes_and_read_out(self):
        # The program has no X display to fall back on: a window means Wayland.
        puzzle = desktop.launch_on_wayland()
        self.assertEqual(puzzle.window.name, TITLE)
        self.assertEqual(len(puzzle.boxes), BOX_COUNT)
        self.assertEqual(len({box.name for box in puzzle.boxes}), BOX_COUNT)
        self.assertEqual(puzzle.readout.name, "Сумма")
        self.assertEqual(puzzle.readout_text(), "")
        self.assertTrue(puzzle.label.name.startswith("Каждому флажку"))


if __name__ == "__main__":
    harness.run(__name__)
