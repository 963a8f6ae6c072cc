# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The open window at rest costs nothing: with a screen reader's bus on and a
client listening, the program wakes only to answer what the bus sends it, and
it has loaded no image plugin to read its own pictures."""

import os
import subprocess
import time

import player
from private_desktop import accessibility_bus_address, pyatspi, wait_until, wake_ups_by_thread

REST_SECONDS = 40
# Answering a call wakes QtDBus's thread for it, and the reply may wake it
# once more.
WAKE_UPS_PER_CALL = 2


class AtRest(player.DesktopTestCase):
    def test_the_idle_window_wakes_only_to_answer_and_loads_no_image_plugin(self):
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

        # The bus's registry may call every program on it while it rests
        # (AT-SPI 2.61 pings each every 30 s): those calls are counted.
        calls_path = os.path.join(self.desktop.work, "calls at rest")
        with open(calls_path, "w", encoding="utf-8") as calls_file:
            monitor = self.desktop.spawn(
                ["dbus-monitor", "--address", accessibility_bus_address(),
                 f"type='method_call',destination='{self.puzzle.window.app.bus_name}'"],
                stdout=calls_file, stderr=subprocess.DEVNULL)
        # Whatever the window does once it is up has run its course.
        self.puzzle.readout_text()
        time.sleep(1)
        before = wake_ups_by_thread(pid)
        time.sleep(REST_SECONDS)
        after = wake_ups_by_thread(pid)
        monitor.terminate()
        monitor.wait()
        with open(calls_path, encoding="utf-8") as lines:
            calls = sum(1 for line in lines if line.startswith("method call"))
        woken = {thread: count - before.get(thread, 0) for thread, count in after.items()}
        self.assertEqual(woken.get(pid, 0), 0,
                         f"the window's thread woke in {REST_SECONDS} s at rest")
        self.assertLessEqual(sum(woken.values()), WAKE_UPS_PER_CALL * calls,
                             f"woke in {REST_SECONDS} s at rest, sent {calls} calls")


if __name__ == "__main__":
    player.run(__name__)
