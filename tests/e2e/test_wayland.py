# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The puzzle opens natively on a Wayland compositor."""

import os
import subprocess

import player
from player import BOX_COUNT, TITLE
from private_desktop import wait_until


def launch_on_wayland(desktop):
    """Starts weston with no screen, then the program on it, with no X display."""
    socket = "wayland-velmarin"
    weston_log = os.path.join(desktop.work, "weston.log")
    with open(weston_log, "wb") as log:
        desktop.spawn(["weston", "--backend=headless-backend.so", f"--socket={socket}",
                       "--idle-time=0", "--shell=kiosk-shell.so"],
                      stdout=subprocess.DEVNULL, stderr=log)
    try:
        wait_until(lambda: os.path.exists(os.path.join(desktop.work, socket)), "weston's socket")
    except AssertionError:
        with open(weston_log, encoding="utf-8", errors="replace") as log:
            raise AssertionError(f"weston did not start:\n{log.read()}") from None
    return player.launch(desktop, 1.0, active=False, QT_QPA_PLATFORM="wayland",
                         WAYLAND_DISPLAY=socket, DISPLAY="")


class Wayland(player.DesktopTestCase):
    launch_puzzle = False

    def test_window_opens_with_its_boxes_and_read_out(self):
        # The program has no X display to fall back on: a window means Wayland.
        puzzle = launch_on_wayland(self.desktop)
        self.assertEqual(puzzle.window.name, TITLE)
        self.assertEqual(len(puzzle.boxes), BOX_COUNT)
        self.assertEqual(len({box.name for box in puzzle.boxes}), BOX_COUNT)
        self.assertEqual(puzzle.readout.name, player.EMPTY_READOUT_NAME)
        self.assertEqual(puzzle.readout_text(), "")
        self.assertTrue(puzzle.label.name.startswith("Каждому флажку"))


if __name__ == "__main__":
    player.run(__name__)
