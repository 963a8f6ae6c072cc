# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""With another client owning the accessibility bus's registry before the
registry does, and never answering, Qt waits 25 seconds for each of its
two calls to the registry as accessibility comes on. The window is drawn
before that: well within the first of them."""

import time

import player
from private_desktop import accessibility_bus_address, squat_registry

# Within the first of Qt's calls to the registry, which gives up after 25 s.
DRAWN_WITHIN_SECONDS = 15


class SquattedRegistry(player.DesktopTestCase):
    launch_puzzle = False

    def drawn(self):
        """Whether anything is drawn on the screen, empty but for the window."""
        screen = self.desktop.x.screen()
        image = self.desktop.grab(0, 0, screen.width_in_pixels, screen.height_in_pixels)
        colours = image.getcolors(maxcolors=2)
        return colours is None or len(colours) > 1

    def test_the_window_is_drawn_while_the_registry_never_answers(self):
        try:
            import dbus  # noqa: F401
        except ImportError:
            self.skipTest("no Python bindings of libdbus (python3-dbus)")
        self.assertFalse(self.drawn(), "the screen is not empty before the program starts")
        squatter = squat_registry(accessibility_bus_address())
        self.addCleanup(squatter.close)
        process = player.start(self.desktop)
        self.addCleanup(process.kill)
        deadline = time.monotonic() + DRAWN_WITHIN_SECONDS
        while not self.drawn():
            if time.monotonic() > deadline:
                self.fail(f"the window was not drawn within {DRAWN_WITHIN_SECONDS} s")
            time.sleep(0.05)


if __name__ == "__main__":
    player.run(__name__)
