# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Wins a whole game by ear with the real Orca screen reader, and checks
everything Orca says after every key: the title and task once as the window
opens, each box's place and state as Tab reaches it, the new sum after each
tick, the read-out's sum once on the read-out, and the solving tick heard as
solved. Anything more, such as the task again or a number said twice, fails
as surely as anything missing. Then reviews the window line by line.
"""

import re

import player
from player import BOX_COUNT, COLUMNS, EMPTY_READOUT_NAME, TITLE
from private_desktop import wait_until
from screen_reader import (LANGUAGE, WORDS, ScreenReaderTestCase, orca_version, spoken,
                           window_heard)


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
        expected = [window_heard(), f"{self.puzzle.label.name} {WORDS['panel']}",
                    self.box_heard(first, ticked=False)]
        self.assert_heard(expected, "the window opening")

        # Back to the read-out, empty: its name says so, not silence.
        self.press_and_hear("Tab", [f"{EMPTY_READOUT_NAME} {WORDS['read_only_text']}"],
                            shift=True, what="Shift+Tab to the empty read-out")
        self.press_and_hear("Tab", [self.box_heard(first, ticked=False)],
                            what="Tab back to the first box")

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

    def test_flat_review_reads_the_task_then_the_rows_and_the_title(self):
        """Orca's flat review, with the keypad of its desktop layout, walks the
        window as a sighted player reads it: the task, then the three rows of
        boxes, the read-out beside the second; and Orca+KP_Enter reads the
        window's title. Orca 51 also reads the window's name as its own line
        above the rest, as a title bar stands above a window."""
        def heard_line(keys, what, silence_too=False):
            self.puzzle.desktop.chord(*keys)
            # Orca 48 echoes its modifier key as it is pressed.
            said = [utterance for utterance in self.orca.hear([] if silence_too else [what], what)
                    if spoken([utterance]) != "insert"]
            self.assertLessEqual(len(said), 1, f"{what}: Orca said {said}")
            return said[0] if said else ""

        # Up past the top whatever the line it starts from: at the top, the
        # previous line is no line at all.
        for _ in range(5):
            heard_line(("KP_Home",), "the previous line", silence_too=True)
        top = heard_line(("KP_Up",), "the current line")
        if orca_version() >= 51:
            self.assertEqual(spoken([top]), spoken([TITLE]))
            top = heard_line(("KP_Prior",), "the line below the title")
        self.assertEqual(spoken([top]), spoken([self.puzzle.label.name]))
        target = str(self.puzzle.target())
        for row in (1, 2, 3):
            line = heard_line(("KP_Prior",), f"row {row}")
            places = [(int(r), int(c)) for r, c in re.findall(r"Ряд (\d+), столбец (\d+)", line)]
            self.assertEqual(places, [(row, column) for column in range(1, COLUMNS + 1)], line)
            # The read-out, which shows the target, stands beside the second row.
            self.assertEqual(target in line, row == 2, line)
        self.assertEqual(heard_line(("KP_Prior",), "past the last row", silence_too=True), "")
        self.assertEqual(spoken([heard_line(("Insert", "KP_Enter"), "the title")]),
                         spoken([TITLE]))

    def test_the_readouts_text_is_spoken_in_russian_where_orca_can_switch(self):
        """The read-out's text says it is Russian. Orca 51 switches its voice
        by a text's language, and speaks it in a Russian voice whatever its
        own language; Orca 43 and 48 switch voices by no such thing, and
        speak it in their own. (Orca 51 chooses the voice of names by their
        objects' locale only where its setting for that is on, as it is not
        by default.)"""
        if LANGUAGE.startswith("ru"):
            self.skipTest("Orca's own language is Russian: its voice is, whatever it is told")
        target = str(self.puzzle.target())
        languages = [language for text, language in zip(self.orca.said, self.orca.said_in)
                     if spoken([text]) == target]
        self.assertTrue(languages, self.orca.said)
        switched = [language.lower().startswith("ru") for language in languages]
        if orca_version() >= 51:
            self.assertTrue(all(switched), languages)
        else:
            self.assertFalse(any(switched), languages)


if __name__ == "__main__":
    player.run(__name__)
