# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Wins a whole game by touch, with the real Orca writing to a 40-cell braille
display: each box's line as Tab reaches it, after every tick the new sum on
the display for Orca's whole flash time and then the box's line again, a tick
by the box's accessible action and one by the display's routing key alike,
and the read-out's line with its sum.
"""

import time

import player
from player import BOX_COUNT
from private_desktop import wait_until
from screen_reader import SPEECH_SECONDS, WORDS, ScreenReaderTestCase

# Orca's brailleFlashTime, the same in every Orca: how long a message stays
# on the display before what it covered comes back.
FLASH_SECONDS = 5.0
# How much sooner than that a flash may end, for the display's own delays.
FLASH_LEEWAY_SECONDS = 0.3


class Braille(ScreenReaderTestCase):
    braille = True

    def shown_after(self, since, wanted, what):
        """Waits for a line that `wanted` accepts, shown after a moment;
        returns its time and text."""
        def found():
            return next(((at, text) for at, text in self.display.lines()
                         if at > since and wanted(text)), None)
        try:
            return wait_until(found, what, timeout=SPEECH_SECONDS)
        except AssertionError:
            shown = [text for at, text in self.display.lines() if at > since]
            raise AssertionError(f"{what}: the display showed {shown}") from None

    def box_line(self, box, ticked):
        """The line of a focused box: its state, its place and its role."""
        return lambda text: (text.startswith("<x>" if ticked else "< >")
                             and box.name in text and WORDS["check_box"] in text)

    def assert_flash(self, since, message, box, ticked, what):
        """The message shows, alone, for Orca's flash time; then the box's line."""
        start, _ = self.shown_after(since, lambda text: text == message, what)
        back, text = self.shown_after(start, lambda text: text != message,
                                      f"the end of the flash of {what}")
        self.assertTrue(self.box_line(box, ticked)(text), f"after {what}: {text!r}")
        self.assertGreaterEqual(back - start, FLASH_SECONDS - FLASH_LEEWAY_SECONDS,
                                f"{what}: {message!r} showed for {back - start:.2f} s")

    def tick_and_see(self, tick, box, ticked, message, what):
        since = time.monotonic()
        tick()
        wait_until(lambda: self.puzzle.is_ticked(box) == ticked, f"{what} to tick")
        self.assert_flash(since, message, box, ticked, what)

    def test_a_deafblind_player_wins_a_whole_game_by_touch(self):
        target = self.puzzle.target()
        solved = f"Сумма: {target}, задача решена"
        first = wait_until(self.puzzle.focused, "a focused box")
        self.shown_after(0, self.box_line(first, ticked=False), "the first box's line")

        total = 0
        box = first
        for place in range(BOX_COUNT):
            if target >> place & 1:
                total += 1 << place
                message = solved if total == target else f"Сумма: {total}"
                self.tick_and_see(lambda: self.puzzle.press("space"), box, True, message,
                                  f"the tick of {box.name}")
            if place < BOX_COUNT - 1:
                since = time.monotonic()
                self.puzzle.press("Tab")
                box = wait_until(lambda: self.puzzle.focused() not in (None, box)
                                 and self.puzzle.focused(), "the focus on the next box")
                self.shown_after(since, self.box_line(box, ticked=False), f"Tab to {box.name}")

        since = time.monotonic()
        self.puzzle.press("Tab")
        self.shown_after(since, lambda text: text.startswith(f"Сумма {target}"),
                         "the read-out's line")
        since = time.monotonic()
        self.puzzle.press("Tab")
        self.shown_after(since, self.box_line(first, ticked=True), "Tab back to the first box")

        # The box's accessible action and the routing key over the box's
        # line tick as the space bar does.
        def act():
            actions = first.queryAction()
            names = [actions.getName(i) for i in range(actions.nActions)]
            actions.doAction(names.index("Toggle"))
        self.tick_and_see(act, first, False, f"Сумма: {target - 1}", "the untick by the action")
        self.tick_and_see(lambda: self.display.route(1), first, True, solved,
                          "the tick by the routing key")
        self.tick_and_see(lambda: self.display.route(1), first, False,
                          "Сумма: ни один флажок не отмечен" if target == 1 else
                          f"Сумма: {target - 1}", "the untick by the routing key")


if __name__ == "__main__":
    player.run(__name__)
