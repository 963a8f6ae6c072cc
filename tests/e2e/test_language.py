# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The real window is Russian, whatever the user's locale: the toolkit's
own texts, such as the read-out's context menu, opened with the right
button, and the language it tells screen readers its texts are in."""

import player
from private_desktop import pyatspi, wait_until

ENGLISH = ("Copy", "Select All")


class Language(player.DesktopTestCase):
    def test_the_readouts_menu_is_russian(self):
        atspi = pyatspi()
        from gi.repository import GLib

        # Menus are not in the window's accessible tree: a screen reader
        # learns of one from the event that it shows.
        menus = []

        def on_showing(event):
            if event.detail1 and event.source.getRole() == atspi.ROLE_POPUP_MENU:
                menus.append(event.source)

        atspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
        self.addCleanup(atspi.Registry.deregisterEventListener, on_showing,
                        "object:state-changed:showing")

        def shown_menu():
            context = GLib.MainContext.default()
            while context.pending():
                context.iteration(False)
            return menus[-1] if menus else None

        self.puzzle.toggle_and_wait(self.puzzle.boxes[0])
        x, y, width, height = self.puzzle.extents(self.puzzle.readout)
        self.puzzle.click_at(x + width / 2, y + height / 2, button=3)
        menu = wait_until(shown_menu, "the read-out's context menu")
        names = [item.name.split("\t")[0].replace("&", "") for item in menu
                 if item.getRole() == atspi.ROLE_MENU_ITEM]
        self.puzzle.press("Escape")
        self.assertIn("Копировать", names)
        self.assertIn("Выделить всё", names)
        for english in ENGLISH:
            self.assertNotIn(english, names)

    def test_screen_readers_are_told_the_texts_are_russian(self):
        # Each object's locale, from which Orca 51 chooses its voice, where
        # Qt tells it (Qt 6.11 does, 6.4 and 6.8 do not), and the read-out's
        # text attributes, from which Orcas take a text's language.
        locales = {accessible.get_object_locale() for accessible in (
            self.puzzle.window, self.puzzle.label, self.puzzle.boxes[0], self.puzzle.readout)}
        self.assertIn(locales, ({"ru_RU"}, {None}))
        self.puzzle.toggle_and_wait(self.puzzle.boxes[0])
        wait_until(self.puzzle.readout_text, "a sum")
        attributes, _, _ = self.puzzle.readout.queryText().getAttributeRun(0, False)
        self.assertIn("language:ru-RU", attributes)


if __name__ == "__main__":
    player.run(__name__)
