#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Memory over many ticks under a listener of the accessibility bus: the
puzzle against a bare window of the same controls whose line edit shows the
sum (bare_controls.cpp), by turns on one private desktop.

Each program's first box is ticked through its accessible Toggle action,
as switch access ticks it, WARM ticks and then TICKS more, while this
process listens for the events a screen reader listens for. Prints each
program's resident memory after the warm-up and its growth over the TICKS
ticks (medians of the rounds), in bytes per tick.

    tick_memory.py PUZZLE BARE_WITH_SUM [ROUNDS [TICKS]]
"""

import os
import statistics
import subprocess
import sys

# Imported from the tree, the test modules leave no compiled copy in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from private_desktop import (Desktop, controls, pyatspi, resident_kib, wait_until,  # noqa: E402
                             window_of)

WARM = 1000
EVENTS = ("object:state-changed", "object:property-change", "object:children-changed",
          "object:text-changed", "object:announcement")


def tick(box, count, pump):
    actions = box.queryAction()
    toggle = [actions.getName(i) for i in range(actions.nActions)].index("Toggle")
    for i in range(count):
        actions.doAction(toggle)
        if i % 50 == 0:
            pump()


def one_round(desktop, program, ticks, pump):
    """Resident memory after the warm-up, and its growth over the ticks, in KiB."""
    process = desktop.spawn([program], {"QT_QPA_PLATFORM": "xcb",
                                        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"},
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_until(lambda: window_of(process.pid), "the window", timeout=120)
        box = wait_until(lambda: next((c for c in controls(window)
                                       if c.getRole() == pyatspi().ROLE_CHECK_BOX), None),
                         "a check box")
        tick(box, WARM, pump)
        pump()
        warm = resident_kib(process.pid)
        tick(box, ticks, pump)
        pump()
        return warm, resident_kib(process.pid) - warm
    finally:
        process.terminate()
        process.wait()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    programs = {"velmarin": sys.argv[1], "bare window showing the sum": sys.argv[2]}
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    ticks = int(sys.argv[4]) if len(sys.argv) > 4 else 10000
    with Desktop() as desktop:
        from gi.repository import GLib
        heard = [0]

        def on_event(_event):
            heard[0] += 1

        def pump():
            context = GLib.MainContext.default()
            while context.pending():
                context.iteration(False)
        for kind in EVENTS:
            pyatspi().Registry.registerEventListener(on_event, kind)
        figures = {name: [] for name in programs}
        for _ in range(rounds):
            for name, program in programs.items():
                figures[name].append(one_round(desktop, program, ticks, pump))
    print(f"{ticks} ticks after {WARM}, medians of {rounds} rounds by turns; "
          f"{heard[0]} events heard")
    print("| program | resident after warm-up (MiB) | growth (KiB) | bytes per tick |")
    print("|---|---|---|---|")
    for name, runs in figures.items():
        warm = statistics.median(w for w, _ in runs)
        growth = statistics.median(g for _, g in runs)
        print(f"| {name} | {warm / 1024:.1f} | {growth:.0f} | {growth * 1024 / ticks:.1f} |")


if __name__ == "__main__":
    main()
