"""The keyboard alone: Tab order, the space bar and typing into the read-out."""

import unittest

import harness
from harness import BOX_COUNT


def setUpModule():
    global desktop, puzzle  # pylint: disable=global-variable-undefined
    desktop = harness.Desktop().__enter__()
    puzzle = desktop.launch()


def tearDownModule():
    desktop.close()


class Keyboard(unittest.TestCase):
    def wait_for_focus(self, accessible):
        harness.wait_until(lambda: puzzle.focused() == accessible, f"focus on {accessible.name}")

    def test_1_tab_and_space_walk_the_boxes_in_value_order(self):
        # Focus starts on the first box in the tab order. Ticking each box
        # with the space bar, then tabbing on, shows 1, 3, 7, ...: every box
        # in the order is worth twice the one before.
        visited = []
        for step in range(BOX_COUNT):
            box = harness.wait_until(puzzle.focused, "a focused box")
            self.assertNotIn(box, visited, "Tab came back to a box too early")
            visited.append(box)
            puzzle.toggle_and_wait(box, press_space=True)
            puzzle.wait_for_readout(str(2 ** (step + 1) - 1))
            puzzle.press("Tab")
        self.wait_for_focus(puzzle.readout)
        puzzle.press("Tab")
        self.wait_for_focus(visited[0])
        puzzle.press("Tab", shift=True)
        self.wait_for_focus(puzzle.readout)

        # The space bar unticks as well, and the sum follows.
        puzzle.press("Tab")
        self.wait_for_focus(visited[0])
        puzzle.toggle_and_wait(visited[0], press_space=True)
        puzzle.wait_for_readout(str(2**BOX_COUNT - 2))
        for box in visited[1:]:
            puzzle.click(box)
        puzzle.wait_for_readout("")

    def test_2_typing_into_the_read_out_changes_nothing(self):
        box = puzzle.box_at(2, 3)
        puzzle.toggle_and_wait(box)
        shown = harness.wait_until(puzzle.readout_text, "a sum")
        puzzle.click(puzzle.readout)
        self.wait_for_focus(puzzle.readout)
        puzzle.type("12345")
        for key in ("BackSpace", "Delete", "Home", "BackSpace", "End", "BackSpace"):
            puzzle.press(key)
        puzzle.type("9")
        # Keys arrive in order: once Tab has moved the focus on, every key
        # before it has been handled.
        puzzle.press("Tab")
        harness.wait_until(lambda: puzzle.focused() not in (None, puzzle.readout), "focus to move")
        self.assertEqual(puzzle.readout_text(), shown)

        # The next click rewrites the read-out from the boxes alone.
        other = puzzle.box_at(3, 11)
        puzzle.toggle_and_wait(other)
        both = harness.wait_until(lambda: puzzle.readout_text() != shown and puzzle.readout_text(),
                                  "a new sum")
        puzzle.toggle_and_wait(box)
        puzzle.wait_for_readout(str(int(both) - int(shown)))


if __name__ == "__main__":
    harness.run(__name__)
