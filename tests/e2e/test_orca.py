# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Wins a whole game by ear with the real Orca screen reader, and checks
everything Orca says after every key: the title and task once as the window
opens, each box's place and state as Tab reaches it, the new sum after each
tick, the read-out's sum once on the read-out, and the solving tick heard as
solved. Anything more, such as the task again or a number said twice, fails
as surely as anything missing.
"""


import player
from player import BOX_COUNT, TITLE
from private_desktop import wait_until
from screen_reader import WORDS, ScreenReaderTestCase, spoken


class ScreenReader(ScreenReaderTestCase):
    def assert_heard(self, expected, what):
        """Checks that Orca says exactly the expected utterances, and then
        nothing more."""
        said = self.orca.hear(expected, what)
        self.assertEqual(spoken(said), spoken(expected), f"{what}: Orca said {said}")

    def press_and_hear(self, key, expected, shift=False, what=""):
        """Presses a key, and checks that Orca says the echo of the key and
        exactly the expected utterances after it."""
        self.puzzle.press(key, shift=shift)
        self.assert_heard([WORDS["shift"] if shift else WORDS[key]] + expected, what)

    @staticmethod
    def box_heard(box, ticked):
        state = WORDS["checked"] if ticked else WORDS["not_checked"]
        return f"{box.name} {WORDS['check_box']} {state}"

    def test_a_blind_player_wins_a_whole_game_by_ear(self):
        target = self.puzzle.target()
        solved = f"Сумма: {target}, задача решена"
        readout = f"Сумма {WORDS['read_only_text']}"
        first = wait_until(self.puzzle.focused, "a focused box")
        # The window, by its title, then the task as the name of the group
        # that the focus comes into, then the box.
        expected = [f"{TITLE} {WORDS['frame']}", f"{self.puzzle.label.name} {WORDS['panel']}",
                    self.box_heard(first, ticked=False)]
        self.assert_heard(expected, "the window opening")

        # The focus walks the boxes in the order of their values, 1, 2, 4, ...:
        # the player ticks those of the target, and hears each new sum.
        total = 0
        box = first
        for place in range(BOX_COUNT):
            if target >> place & 1:
                total += 1 << place
                sum_heard = solved if total == target else f"Сумма: {total}"
                self.press_and_hear("space", [WORDS["checked"], sum_heard],
                                    what=f"the tick of {box.name}")
                self.puzzle.wait_for_readout(str(total))
            if place < BOX_COUNT - 1:
                self.puzzle.press("Tab")
                box = wait_until(lambda: self.puzzle.focused() not in (None, box)
                                 and self.puzzle.focused(), "the focus on the next box")
                self.assert_heard([WORDS["Tab"], self.box_heard(box, ticked=False)],
                                  f"Tab to {box.name}")

        # Past the last box, the read-out: its name and the sum, once; and
        # leaving it, only the next box.
        self.press_and_hear("Tab", [readout, str(target)], what="Tab to the read-out")
        self.press_and_hear("Tab", [self.box_heard(first, ticked=True)],
                            what="Tab to the first box")

        # An untick away from the target is a plain sum again; ticking it
        # back solves the task again.
        self.press_and_hear("space", [WORDS["not_checked"], f"Сумма: {target - 1}"],
                            what="the untick of the first box")
        self.press_and_hear("space", [WORDS["checked"], solved],
                            what="the first box ticked again")
        self.press_and_hear("Tab", [readout, str(target)], shift=True,
                            what="Shift+Tab back to the read-out")


if __name__ == "__main__":
    player.run(__name__)
