# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Accessibility turned on as a desktop turns it on, with nothing forced:
through the accessibility status on the session bus (`org.a11y.Status`),
which a desktop sets when the user turns a screen reader on. While it is
off, the program stays off the accessibility bus; started once it is on,
the program is there at once, whole and playable, and a call that Qt's
own adaptor cannot take is still refused."""

import time

import player
from private_desktop import (accessibility_bus, accessibility_bus_address, pyatspi,
                             set_accessibility_status, wait_until, window_of)

# How long a program that has shown its window is given to join the bus,
# which it must not do while accessibility is off.
SETTLE_SECONDS = 1


class TurnedOnByTheDesktop(player.DesktopTestCase):
    launch_puzzle = False

    def test_off_the_bus_until_a_screen_reader_is_on_then_whole(self):
        # The desktop's accessibility bus runs, with its status off.
        accessibility_bus_address()
        self.desktop.unpublish_accessibility_bus()
        unseen = player.start(self.desktop, forced=False)
        wait_until(lambda: player.x_windows_of(self.desktop, unseen.pid),
                   "the window on the display")
        time.sleep(SETTLE_SECONDS)
        self.assertIsNone(window_of(unseen.pid), "on the accessibility bus while it is off")

        set_accessibility_status(IsEnabled=True)
        puzzle = player.launch(self.desktop, forced=False)
        self.addCleanup(puzzle.end)
        self.assertEqual(len(puzzle.boxes), player.BOX_COUNT)
        self.assertEqual(puzzle.label.name[:len(player.TASK_LEAD)], player.TASK_LEAD)
        box = puzzle.box_at(1, 1)
        puzzle.toggle_and_wait(box)
        sum_shown = wait_until(puzzle.readout_text, "a sum")
        self.assertEqual(bin(int(sum_shown)).count("1"), 1, "one box is not a power of two")

        # Qt's adaptor would take this property's name for a method and end
        # the program: it is refused, as with accessibility forced on.
        from gi.repository import Gio, GLib
        bus = accessibility_bus()
        self.addCleanup(bus.close_sync, None)
        with self.assertRaises(GLib.GError):
            bus.call_sync(puzzle.window.app.bus_name, puzzle.readout.path,
                          "org.freedesktop.DBus.Properties", "Get",
                          GLib.Variant("(ss)", ("org.a11y.atspi.Text", "BoundedRanges")),
                          None, Gio.DBusCallFlags.NONE, 5000, None)
        self.assertIsNone(puzzle.process.poll(), "the program ended")
        puzzle.toggle_and_wait(box)
        puzzle.wait_for_readout("")
        self.assertTrue(puzzle.has_state(puzzle.window, pyatspi().STATE_ACTIVE))
        self.assertIsNone(unseen.poll(), "the program started before ended")


if __name__ == "__main__":
    player.run(__name__)
