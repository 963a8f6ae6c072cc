#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Start-up time, instructions and memory of the puzzle against the toolkit's floor.

Starts a private Xvfb, then runs the puzzle and the floor (the fastest
comparable Qt window) by turns, N times each. Each run is timed from
starting the process until the window's first painted frame reaches the
display, as the X DAMAGE extension reports it; the process's resident
memory is read once the window has been shown. Then each program runs once
under callgrind, which counts the instructions from its start until its
first frame is flushed to the display: a figure free of the machine's noise.
Prints medians and the puzzle-to-floor ratios.

    startup.py PUZZLE FLOOR [RUNS]
"""

import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay
from Xlib.ext import damage

# Imported from the tree, the test modules leave no compiled copy in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from private_desktop import resident_kib, start_xvfb  # noqa: E402

SETTLE_SECONDS = 0.5  # for the window to settle before memory is read


def one_run(x11, program, env):
    """Returns the seconds until the mapped window's first paint, and the memory."""
    root = x11.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    x11.sync()
    started = time.perf_counter()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        painted = first_paint(x11, started)
        time.sleep(SETTLE_SECONDS)
        memory = resident_kib(process.pid)
    finally:
        end_run(x11, process)
    return painted, memory


def first_paint(x11, started, give_up=None):
    """Seconds from `started` until the first paint of a top-level window
    made since, as the X DAMAGE extension reports it; None where none came
    within `give_up` seconds. The display's root must report its windows'
    making (SubstructureNotifyMask) from before `started`."""
    watched = {}
    while give_up is None or time.perf_counter() < started + give_up:
        if give_up is not None and not x11.pending_events():
            time.sleep(0.001)
            continue
        event = x11.next_event()
        if event.type == X.CreateNotify and not event.override:
            # Watch every top-level window the program makes, before it
            # can paint: painting needs the window mapped and exposed.
            watched[event.window.id] = event.window.damage_create(damage.DamageReportNonEmpty)
        elif event.type == x11.extension_event.DamageNotify and event.drawable.id in watched:
            return time.perf_counter() - started
    return None


def end_run(x11, process):
    """Ends the program, and leaves the display's events as before the run."""
    process.terminate()
    process.wait()
    x11.screen().root.change_attributes(event_mask=X.NoEventMask)
    x11.sync()
    while x11.pending_events():
        x11.next_event()


def instructions_until_first_frame(program, env):
    """Instructions from the start until the first frame is flushed, by callgrind."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        process = subprocess.Popen(
            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
             "--dump-after=QBackingStore::flush*", program],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 120
            while not glob.glob(out + ".1") and time.monotonic() < deadline:
                time.sleep(0.1)
            time.sleep(0.5)  # for the dump to be written whole
        finally:
            process.terminate()
            process.wait()
        with open(out + ".1", encoding="utf-8") as dump:
            for line in dump:
                if line.startswith(("summary:", "totals:")):
                    return int(line.split()[1])
    raise AssertionError(f"callgrind counted nothing for {program}")


def main():
    puzzle, floor = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    server, name = start_xvfb()
    try:
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_SCALE_FACTOR")}
        env.update(DISPLAY=name, QT_QPA_PLATFORM="xcb")
        x11 = xdisplay.Display(name)
        if not x11.has_extension("DAMAGE"):
            raise AssertionError("the X server lacks the DAMAGE extension")
        x11.damage_query_version()  # required before any other request of it
        results = {puzzle: [], floor: []}
        one_run(x11, puzzle, env)  # warm the file cache for both
        one_run(x11, floor, env)
        for _ in range(runs):
            for program in (puzzle, floor):
                results[program].append(one_run(x11, program, env))
        instructions = {program: instructions_until_first_frame(program, env)
                        for program in (puzzle, floor)}
    finally:
        server.terminate()
        server.wait()

    def medians(program):
        times, memories = zip(*results[program])
        return statistics.median(times) * 1000, statistics.median(memories) / 1024

    puzzle_ms, puzzle_mib = medians(puzzle)
    floor_ms, floor_mib = medians(floor)
    puzzle_ir, floor_ir = instructions[puzzle] / 1e6, instructions[floor] / 1e6
    print(f"start-up to the first painted frame, median of {runs} runs each, taken by turns;")
    print("instructions from the start until the first frame is flushed, by callgrind")
    print("| program | start-up (ms) | instructions (M) | resident memory (MiB) |")
    print("|---|---:|---:|---:|")
    print(f"| velmarin | {puzzle_ms:.1f} | {puzzle_ir:.1f} | {puzzle_mib:.1f} |")
    print(f"| floor: a fixed window with one label | {floor_ms:.1f} | {floor_ir:.1f} | "
          f"{floor_mib:.1f} |")
    print(f"| ratio | {puzzle_ms / floor_ms:.3f} | {puzzle_ir / floor_ir:.3f} | "
          f"{puzzle_mib / floor_mib:.3f} |")


if __name__ == "__main__":
    main()
