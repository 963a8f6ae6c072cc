#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Start-up to the first painted frame and to the first answer on the
accessibility bus, with the bus's registry as it is and with another client
owning the registry's name that never answers, by turns on one private
desktop each.

Accessibility is on for the program (QT_LINUX_ACCESSIBILITY_ALWAYS_ON), as
for a player with a screen reader. Each run is timed from starting the
program until its window's first paint reaches the display, as the X
DAMAGE extension reports it, and until it first answers a call on the
accessibility bus. Prints the medians.

    squatted_registry.py PROGRAM [RUNS]
"""

import os
import statistics
import subprocess
import sys
import threading
import time

from Xlib import X, display as xdisplay

# Imported from the tree, the test modules leave no compiled copy in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from private_desktop import Desktop, accessibility_bus_address, squat_registry  # noqa: E402
from startup import end_run, first_paint  # noqa: E402

GIVE_UP_SECONDS = 120


def first_answer(address, pid, started, answered):
    """Calls the program's application object until it answers."""
    from gi.repository import Gio, GLib
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    deadline = started + GIVE_UP_SECONDS
    while time.perf_counter() < deadline:
        names, = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "ListNames", None, None,
                               Gio.DBusCallFlags.NONE, 1000, None).unpack()
        for name in names:
            if not name.startswith(":"):
                continue
            try:
                owner, = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                       GLib.Variant("(s)", (name,)), None,
                                       Gio.DBusCallFlags.NONE, 1000, None).unpack()
                if owner != pid:
                    continue
                bus.call_sync(name, "/org/a11y/atspi/accessible/root",
                              "org.a11y.atspi.Accessible", "GetRole", None, None,
                              Gio.DBusCallFlags.NONE, GIVE_UP_SECONDS * 1000, None)
                answered.append(time.perf_counter() - started)
                return
            except GLib.Error:
                continue
        time.sleep(0.01)


def one_run(desktop, x11, program, address):
    """Seconds until the first paint and until the first answer (None where
    none came in time)."""
    root = x11.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    x11.sync()
    started = time.perf_counter()
    process = desktop.spawn([program], {"QT_QPA_PLATFORM": "xcb",
                                        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"},
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    answered = []
    asker = threading.Thread(target=first_answer,
                             args=(address, process.pid, started, answered))
    asker.start()
    try:
        painted = first_paint(x11, started, GIVE_UP_SECONDS)
        asker.join()
    finally:
        end_run(x11, process)
    return painted, answered[0] if answered else None


def runs_on_one_desktop(program, runs, squatted):
    with Desktop() as desktop:
        address = accessibility_bus_address()
        squatter = squat_registry(address) if squatted else None
        x11 = xdisplay.Display(desktop.display)
        x11.damage_query_version()  # required before any other request of it
        try:
            return [one_run(desktop, x11, program, address) for _ in range(runs)]
        finally:
            if squatter is not None:
                squatter.close()


def median(values):
    values = [v for v in values if v is not None]
    return f"{statistics.median(values):.2f}" if values else "none"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    results = {"as it is": [], "squatted": []}
    for _ in range(runs):
        for label in results:
            results[label] += runs_on_one_desktop(program, 1, label == "squatted")
    print(f"start-up of {os.path.basename(program)} with accessibility on, "
          f"medians of {runs} runs by turns, in seconds (none: not within {GIVE_UP_SECONDS} s)")
    print("| the registry | first painted frame | first answer on the bus |")
    print("|---|---:|---:|")
    for label, measured in results.items():
        painted, answered = zip(*measured)
        print(f"| {label} | {median(painted)} | {median(answered)} |")


if __name__ == "__main__":
    main()
