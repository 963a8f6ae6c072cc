# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The keyboard alone: Tab order, the space bar and typing into the read-out."""

import player
from player import BOX_COUNT
from private_desktop import wait_until


class Keyboard(player.DesktopTestCase):
    # Each test has a puzzle of its own, opened afresh, with the focus on
    # its first box and nothing ticked.
    launch_puzzle = False

    def setUp(self):
        self.puzzle = player.launch(self.desktop)
        self.addCleanup(self.puzzle.end)

    def wait_for_focus(self, accessible):
        wait_until(lambda: self.puzzle.focused() == accessible,
                   f"focus on {accessible.name}")

    def test_tab_and_space_walk_the_boxes_in_value_order(self):
        # Focus starts on the first box in the tab order. Ticking each box
        # with the space bar, then tabbing on, shows 1, 3, 7, ...: every box
        # in the order is worth twice the one before.
        visited = []
        for step in range(BOX_COUNT):
            # Wait for Tab to have moved the focus on before reading where to.
            box = wait_until(
                lambda: (focused := self.puzzle.focused()) not in visited[-1:] and focused,
                "the focus on a new box")
            self.assertNotIn(box, visited, "Tab came back to a box too early")
            visited.append(box)
            self.puzzle.toggle_and_wait(box, press_space=True)
            self.puzzle.wait_for_readout(str(2 ** (step + 1) - 1))
            self.puzzle.press("Tab")
        self.wait_for_focus(self.puzzle.readout)
        self.puzzle.press("Tab")
        self.wait_for_focus(visited[0])
        self.puzzle.press("Tab", shift=True)
        self.wait_for_focus(self.puzzle.readout)

        # The space bar unticks as well, and the sum follows.
        self.puzzle.press("Tab")
        self.wait_for_focus(visited[0])
        self.puzzle.toggle_and_wait(visited[0], press_space=True)
        self.puzzle.wait_for_readout(str(2**BOX_COUNT - 2))
        for box in visited[1:]:
            self.puzzle.click(box)
        self.puzzle.wait_for_readout("")

    def test_typing_into_the_read_out_changes_nothing(self):
        box = self.puzzle.box_at(2, 3)
        self.puzzle.toggle_and_wait(box)
        shown = wait_until(self.puzzle.readout_text, "a sum")
        self.puzzle.click(self.puzzle.readout)
        self.wait_for_focus(self.puzzle.readout)
        self.puzzle.type("12345")
        for key in ("BackSpace", "Delete", "Home", "BackSpace", "End", "BackSpace"):
            self.puzzle.press(key)
        self.puzzle.type("9")
        # Keys arrive in order: once Tab has moved the focus on, every key
        # before it has been handled.
        self.puzzle.press("Tab")
        wait_until(lambda: self.puzzle.focused() not in (None, self.puzzle.readout),
                   "focus to move")
        self.assertEqual(self.puzzle.readout_text(), shown)

        # The next click rewrites the read-out from the boxes alone.
        other = self.puzzle.box_at(3, 11)
        self.puzzle.toggle_and_wait(other)
        both = wait_until(lambda: self.puzzle.readout_text() != shown
                          and self.puzzle.readout_text(),
                          "a new sum")
        self.puzzle.toggle_and_wait(box)
        self.puzzle.wait_for_readout(str(int(both) - int(shown)))


if __name__ == "__main__":
    player.run(__name__)
