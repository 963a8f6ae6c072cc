# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The open window at rest costs nothing: with a screen reader's bus on and a
client listening, the program does not wake at all, and it has loaded no
image plugin to read its own pictures."""

import time

import player
from private_desktop import pyatspi, wait_until, wake_ups

REST_SECONDS = 40


class AtRest(player.DesktopTestCase):
    def test_the_idle_window_never_wakes_and_loads_no_image_plugin(self):
        atspi = pyatspi()
        listener = lambda event: None  # noqa: E731
        atspi.Registry.registerEventListener(listener, "object:state-changed")
        self.addCleanup(atspi.Registry.deregisterEventListener, listener, "object:state-changed")
        from Xlib import X
        x11 = self.desktop.x
        icon = x11.intern_atom("_NET_WM_ICON")
        wait_until(lambda: any(window.get_full_property(icon, X.AnyPropertyType)
                               for window in self.puzzle.top_level_x_windows()),
                   "the window's icon")
        pid = self.puzzle.process.pid
        with open(f"/proc/{pid}/maps", encoding="utf-8", errors="replace") as maps:
            plugins = {line.split()[-1] for line in maps if "/imageformats/" in line}
        self.assertEqual(plugins, set())

        # Whatever the window does once it is up has run its course.
        self.puzzle.readout_text()
        time.sleep(1)
        before = wake_ups(pid)
        time.sleep(REST_SECONDS)
        self.assertEqual(wake_ups(pid) - before, 0, f"woke in {REST_SECONDS} s at rest")


if __name__ == "__main__":
    player.run(__name__)
