# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""A client of the accessibility bus that sends the calls which end Qt's own
adaptor from the instant the program joins the bus, before it has shown
anything there: start-up after start-up, the program lives, refuses them,
and opens whole. Accessibility comes on both ways: forced by
QT_LINUX_ACCESSIBILITY_ALWAYS_ON, and by the desktop's accessibility status
with nothing forced."""

import time

import player
from private_desktop import accessibility_bus, set_accessibility_status, wait_until

STARTS_EACH_WAY = 10
# Copies of each call sent in one go to a name that has just joined.
BURST = 50
# How long each program is flooded from the instant it joins the bus: its
# window is on the bus well within it.
FLOOD_SECONDS = 1.5


class FloodFromTheFirstMessage(player.DesktopTestCase):
    launch_puzzle = False

    def setUp(self):
        from gi.repository import Gio, GLib
        self.bus = accessibility_bus()
        self.addCleanup(self.bus.close_sync, None)
        self.joined = []
        subscription = self.bus.signal_subscribe(
            "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
            "/org/freedesktop/DBus", None, Gio.DBusSignalFlags.NONE, self.on_name, None)
        self.addCleanup(self.bus.signal_unsubscribe, subscription)
        root = "/org/a11y/atspi/accessible/root"
        # With arguments missing: each of these ends Qt's adaptor.
        self.calls = [(root, "org.a11y.atspi.Accessible", "GetChildAtIndex", None),
                      (root, "org.freedesktop.DBus.Properties", "GetAll",
                       GLib.Variant("(s)", ("org.a11y.atspi.Accessible",))),
                      (root, "org.a11y.atspi.Accessible", "GetChildren", GLib.Variant("(i)", (0,)))]

    def on_name(self, _bus, _sender, _path, _interface, _signal, arguments, _data):
        name, old, new = arguments.unpack()
        if name.startswith(":") and new and not old:
            self.joined.append(name)
            self.flood(name)

    def flood(self, name):
        from gi.repository import Gio
        for path, interface, method, arguments in self.calls:
            for _ in range(BURST):
                message = Gio.DBusMessage.new_method_call(name, path, interface, method)
                if arguments is not None:
                    message.set_body(arguments)
                message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
                self.bus.send_message(message, Gio.DBusSendMessageFlags.NONE)

    def pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def start_flooded(self, forced):
        self.joined.clear()
        process = player.start(self.desktop, forced=forced)
        self.addCleanup(process.kill)
        wait_until(lambda: self.pump() or self.joined, "the program to join the bus")
        deadline = time.monotonic() + FLOOD_SECONDS
        while time.monotonic() < deadline and process.poll() is None:
            for name in self.joined:
                self.flood(name)
            self.pump()
            time.sleep(0.01)
        self.assertIsNone(process.poll(), "the program ended")
        puzzle = player.Puzzle(self.desktop, process, player.SCALE)
        self.assertEqual(len(puzzle.boxes), player.BOX_COUNT)
        puzzle.end()

    def test_calls_from_the_first_message_on_end_nothing(self):
        for start in range(STARTS_EACH_WAY):
            with self.subTest(way="forced", start=start):
                self.start_flooded(forced=True)
        self.desktop.unpublish_accessibility_bus()
        set_accessibility_status(IsEnabled=True)
        for start in range(STARTS_EACH_WAY):
            with self.subTest(way="the desktop's status", start=start):
                self.start_flooded(forced=False)


if __name__ == "__main__":
    player.run(__name__)
