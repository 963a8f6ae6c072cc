# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The toolkit's own texts in the real window are Russian, whatever the
user's locale: the read-out's context menu, opened with the right button."""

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


if __name__ == "__main__":
    player.run(__name__)
