# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Closing the window ends the program; the next start is fresh."""

import player


class Lifecycle(player.DesktopTestCase):
    launch_puzzle = False

    def test_closing_ends_the_program_and_a_new_start_is_fresh(self):
        first = player.launch(self.desktop)
        for row, column in ((1, 1), (2, 5), (3, 11)):
            first.toggle_and_wait(first.box_at(row, column))
        self.assertNotEqual(first.readout_text(), "")

        first.request_close()
        self.assertEqual(first.process.wait(timeout=10), 0)

        second = player.launch(self.desktop)
        self.assertEqual(second.readout_text(), "")
        for box in second.boxes:
            self.assertFalse(second.is_ticked(box), box.name)


if __name__ == "__main__":
    player.run(__name__)
