#!/usr/bin/env python3
"""Start-up time and memory of the puzzle against the toolkit's floor.

Starts a private Xvfb, then runs the puzzle and a bare Qt window with one
label by turns, N times each. For every run it measures the time from
starting the process until its window is mapped on the display, and the
process's resident memory once the window has been shown. Prints medians and
the puzzle-to-floor ratios.

    startup.py PUZZLE FLOOR [RUNS]
"""

import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display as xdisplay

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import resident_kib, start_xvfb  # noqa: E402  pylint: disable=wrong-import-position

SETTLE_SECONDS = 0.5  # for the window to paint before memory is read


def one_run(x11, program, env):
    root = x11.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    x11.sync()
    started = time.perf_counter()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        while True:
            event = x11.next_event()
            if event.type == X.MapNotify and not event.override:
                mapped = time.perf_counter() - started
                break
        time.sleep(SETTLE_SECONDS)
        memory = resident_kib(process.pid)
    finally:
        process.terminate()
        process.wait()
    root.change_attributes(event_mask=X.NoEventMask)
    x11.sync()
    while x11.pending_events():
        x11.next_event()
    return mapped, memory


def main():
    puzzle, floor = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    server, name = start_xvfb()
    try:
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_SCALE_FACTOR")}
        env.update(DISPLAY=name, QT_QPA_PLATFORM="xcb")
        x11 = xdisplay.Display(name)
        results = {puzzle: [], floor: []}
        one_run(x11, puzzle, env)  # warm the file cache for both
        one_run(x11, floor, env)
        for _ in range(runs):
            for program in (puzzle, floor):
                results[program].append(one_run(x11, program, env))
    finally:
        server.terminate()
        server.wait()

    def medians(program):
        times, memories = zip(*results[program])
        return statistics.median(times) * 1000, statistics.median(memories) / 1024

    puzzle_ms, puzzle_mib = medians(puzzle)
    floor_ms, floor_mib = medians(floor)
    print(f"start-up to a mapped window, median of {runs} runs each, taken by turns")
    print("| program | start-up (ms) | resident memory (MiB) |")
    print("|---|---:|---:|")
    print(f"| velmarin | {puzzle_ms:.1f} | {puzzle_mib:.1f} |")
    print(f"| bare Qt window with a label | {floor_ms:.1f} | {floor_mib:.1f} |")
    print(f"| ratio | {puzzle_ms / floor_ms:.3f} | {puzzle_mib / floor_mib:.3f} |")


if __name__ == "__main__":
    main()
