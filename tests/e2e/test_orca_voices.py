# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The window's texts in a Russian voice on an English desktop, by the
objects' language that the program gives, where Orca chooses voices so.
A file of its own: it needs Orca set up before the puzzle opens, and each
test file has one desktop.
"""

import unittest

import player
from player import TITLE
from private_desktop import wait_until
from screen_reader import (WORDS, ScreenReaderTestCase, orca_version,
                           set_orca_setting, spoken, window_heard)


class VoicesByLocale(ScreenReaderTestCase):
    """Orca 51 can also choose the voice of what it says of an object by
    the object's language, a setting of its that is off by default. With it
    on, on an English desktop, the title, the task, the boxes' names and
    the sums are spoken in a Russian voice, since every object of the
    window says it is Russian."""

    @classmethod
    def setUpClass(cls):
        if orca_version() < 51:
            raise unittest.SkipTest("Orca 43 and 48 choose no voice by an object's language")
        super().setUpClass()

    @classmethod
    def set_up_orca(cls):
        from gi.repository import GLib
        set_orca_setting("SpeechManager", "AutoLanguageSwitchingUi", GLib.Variant("b", True))

    def test_the_windows_texts_are_spoken_in_a_russian_voice(self):
        box = wait_until(self.puzzle.focused, "a focused box")
        self.orca.hear([window_heard(), self.puzzle.label.name, box.name], "the window opening")
        self.puzzle.press("space")
        shown = wait_until(self.puzzle.readout_text, "the sum")
        self.orca.hear([WORDS["space"], WORDS["checked"], f"Сумма: {shown}"], "a tick")
        texts = {TITLE: "the title", self.puzzle.label.name: "the task", box.name: "a box's name",
                 f"Сумма: {shown}": "the sum"}
        for text, what in texts.items():
            with self.subTest(what):
                languages = [language for said, language in zip(self.orca.said, self.orca.said_in)
                             if spoken([said]) == spoken([text])]
                self.assertTrue(languages, f"{what} unsaid: {self.orca.said}")
                self.assertTrue(all(language.lower().startswith("ru") for language in languages),
                                languages)
        self.puzzle.press("space")
        self.puzzle.wait_for_readout("")


if __name__ == "__main__":
    player.run(__name__)
