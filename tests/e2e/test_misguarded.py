# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Where Qt is not as the guard of the accessibility bus knows it, the guard
steps aside and says why, once, and screen readers get the whole window
from Qt's own adaptor: never an application that answers nothing. The
program built as $VELMARIN_MISGUARDED_CONNECTION looks for Qt's connection
to the bus under a name Qt does not give it, so its guard never stands;
the one built as $VELMARIN_MISGUARDED_BRIDGE looks for Qt's bridge at a path
where Qt does not keep it, so its guard has taken the adaptor's path before
it finds that out, and must give it back."""

import os
import subprocess

import player
from private_desktop import pyatspi, wait_until

UNGUARDED = "velmarin: the accessibility bus is not guarded: "
MISGUARDED = [
    ("VELMARIN_MISGUARDED_CONNECTION",
     "Qt's connection to it is not where Qt used to make it"),
    ("VELMARIN_MISGUARDED_BRIDGE", "Qt's adaptor is not where Qt used to keep it"),
]


class GuardStepsAside(player.DesktopTestCase):
    launch_puzzle = False

    def test_screen_readers_get_the_whole_window_and_are_told_why(self):
        for variable, why in MISGUARDED:
            with self.subTest(variable):
                program = os.environ.get(variable, "")
                if not program:
                    self.skipTest(f"no build with a misplaced guard ({variable})")
                self.check_whole_window(program, why)

    def check_whole_window(self, program, why):
        process = player.start(self.desktop, program, stderr=subprocess.PIPE)
        try:
            puzzle = player.Puzzle(self.desktop, process, 1)
            puzzle.wait_until_active()
            self.assertTrue(puzzle.group.name.startswith(player.TASK_LEAD), puzzle.group.name)
            names = sorted(box.name for box in puzzle.boxes)
            self.assertEqual(names, sorted(player.BOX_NAME.format(row=r, column=c)
                                           for r in range(1, 4) for c in range(1, 12)))
            self.assertEqual(puzzle.readout.name, player.EMPTY_READOUT_NAME)
            self.assertTrue(puzzle.has_state(puzzle.readout, pyatspi().STATE_READ_ONLY))
            box = puzzle.box_at(1, 1)
            puzzle.toggle_and_wait(box)
            wait_until(puzzle.readout_text, "the sum, read through Qt's adaptor")
        finally:
            process.terminate()
            said = process.communicate(timeout=30)[1].decode()
        lines = [line for line in said.splitlines() if line.startswith("velmarin:")]
        self.assertEqual(lines, [UNGUARDED + why])


if __name__ == "__main__":
    player.run(__name__)
