#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""A space tick under a running Orca: the puzzle against a bare window of the
same controls (bare_controls.cpp), against that window with its line edit
showing the sum and nothing more, and (with Qt 6.8 and later) against that
window announcing the sum as plain Qt would, all taken by turns on one
private desktop.

For each program, TICKS ticks of the focused first box with the space bar,
each left to be spoken whole: how soon after the key's release Orca sends
its first words beyond the key's echo (median), the AT-SPI calls the
program is sent, and its threads' wake-ups, per tick. Where the program
tells the sum, also when the sum's first word is heard: the speech is
played in real time into a sound server whose sound goes nowhere, and the
sum is heard as its first sound is played; and how many sums came before
the box's state. Then the same ticks with the program under callgrind, for
the instructions per tick. Prints medians and the puzzle's ratios to each.

    orca_tick.py PUZZLE BARE BARE_WITH_SUM BARE_ANNOUNCING|- [ROUNDS]
"""

import glob
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

# Imported from the tree, the test modules leave no compiled copy in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from private_desktop import (Desktop, accessibility_bus_address, pyatspi, wait_until,  # noqa: E402
                             controls, wake_ups, window_of)
from screen_reader import WORDS, Orca, other_orcas, spoken  # noqa: E402

TICKS = 12
QUIET_SECONDS = 1.0  # Orca has finished speaking once it has been this long silent
SPEECH_SECONDS = 30
ECHO = {WORDS["space"]}
ATTEMPTS = 3


SUM = "Сумма"
STATES = {WORDS["checked"], WORDS["not_checked"]}


def sum_heard(orca, heard, played, released):
    """When, after the key's release, a tick's sum was sent and its first
    sound played, and whether it came before the box's state; None where no
    sum was said. Waits for the sum's sound."""
    said = orca.said[heard:]
    at = next((i for i, text in enumerate(said) if SUM in text), None)
    if at is None:
        return None
    state = next((i for i, text in enumerate(said) if spoken([text]) in STATES), len(said))

    def sound():
        orca.speech()
        return next((when for text, when in zip(orca.played[played:], orca.played_at[played:])
                     if SUM in text and when is not None), None)
    sounded = wait_until(sound, "the sum's sound", timeout=SPEECH_SECONDS)
    return orca.said_at[heard + at] - released, sounded - released, at < state


def wait_quiet(orca):
    """Waits until Orca has said nothing for a while."""
    count = len(orca.speech())
    quiet_since = time.monotonic()
    while time.monotonic() - quiet_since < QUIET_SECONDS:
        time.sleep(0.1)
        now = len(orca.speech())
        if now != count:
            count, quiet_since = now, time.monotonic()


def control(process, command, window):
    """Has callgrind act on a command. It reads its commands only while the
    program runs, so the program is then given a call to answer."""
    subprocess.run(["callgrind_control", command, str(process.pid)], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL,
                   check=True)
    window.getState()
    time.sleep(0.5)


def one_round(desktop, orca, program, callgrind):
    """TICKS ticks of one program; returns per-tick figures."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        argv = [program]
        if callgrind:
            argv = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", program]
        settings = {"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        traffic_path = os.path.join(work, "traffic")
        heard = len(orca.speech())
        process = desktop.spawn(argv, settings, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        monitor = None
        try:
            window = wait_until(lambda: window_of(process.pid), "the window", timeout=120)
            extents = window.queryComponent().getExtents(pyatspi().DESKTOP_COORDS)
            desktop.click(extents.x + 1, extents.y + 1)  # no window manager: focus it
            wait_until(lambda: window.getState().contains(pyatspi().STATE_ACTIVE), "activation",
                       timeout=60)
            box = wait_until(lambda: next((c.name for c in controls(window)
                                           if c.getState().contains(pyatspi().STATE_FOCUSED)),
                                          None), "a focused box", timeout=60)
            # Orca can miss the focus that comes with a window's activation,
            # and then says nothing of a tick: such a round is taken again.
            said_box = re.compile(re.escape(box) + r"(?!\d)")
            wait_until(lambda: any(said_box.search(text) for text in orca.speech()[heard:]),
                       "Orca's word of the focused box", timeout=SPEECH_SECONDS)
            wait_quiet(orca)
            bus = window.app.bus_name
            # To a file: a pipe read only at the end would fill and stall the bus.
            with open(traffic_path, "w", encoding="utf-8") as traffic:
                monitor = desktop.spawn(["dbus-monitor", "--address",
                                         accessibility_bus_address()],
                                        stdout=traffic, stderr=subprocess.DEVNULL)
            time.sleep(0.5)
            if callgrind:
                control(process, "--zero", window)
            woken = wake_ups(process.pid)
            latencies, sums = [], []
            # Only Orca asks the program anything while it ticks: the figures are
            # its calls alone.
            for _ in range(TICKS):
                heard = len(orca.speech())
                played = len(orca.played)
                desktop.press("space")
                released = time.time()

                def first_words():
                    said = orca.speech()[heard:]
                    return next((at for text, at in zip(said, orca.said_at[heard:])
                                 if text not in ECHO), None)
                first = wait_until(first_words, "Orca's words", timeout=SPEECH_SECONDS)
                latencies.append(first - released)
                wait_quiet(orca)
                told = sum_heard(orca, heard, played, released)
                if told:
                    sums.append(told)
            woken = wake_ups(process.pid) - woken
            if callgrind:
                control(process, "--dump", window)
                wait_until(lambda: glob.glob(out + ".1"), "callgrind's dump", timeout=60)
                time.sleep(0.5)  # for the dump to be written whole
        finally:
            # A round cut short leaves nothing running into the next.
            for child in (monitor, process):
                if child is not None:
                    child.terminate()
                    child.wait()
        with open(traffic_path, encoding="utf-8") as lines:
            calls = sum(1 for line in lines if line.startswith("method call")
                        and f"destination={bus} " in line + " ")
        instructions = None
        if callgrind:
            with open(out + ".1", encoding="utf-8") as lines:
                instructions = next(int(line.split()[1]) for line in lines
                                    if line.startswith(("summary:", "totals:")))
        told = dict(sum_sent=statistics.median(t[0] for t in sums) * 1000,
                    sum_heard=statistics.median(t[1] for t in sums) * 1000,
                    sum_first=sum(t[2] for t in sums)) if sums else {}
        return dict(latency=statistics.median(latencies) * 1000, calls=calls / TICKS,
                    wakes=woken / TICKS,
                    instructions=(instructions or 0) / TICKS / 1e6, **told)


def measured(desktop, orca, program, callgrind):
    """One round, taken again if Orca fell silent in it: Orca 48 at times
    presents nothing for many seconds as a program opens, for a bare Qt
    window as for the puzzle, and such a round measures nothing."""
    for _ in range(ATTEMPTS - 1):
        try:
            return one_round(desktop, orca, program, callgrind)
        except AssertionError as silence:
            print(f"a round of {os.path.basename(program)} taken again: {silence}",
                  file=sys.stderr)
            wait_quiet(orca)
    return one_round(desktop, orca, program, callgrind)


def main():
    puzzle, bare, bare_with_sum, bare_announcing = sys.argv[1:5]
    rounds = int(sys.argv[5]) if len(sys.argv) > 5 else 3
    if other_orcas():
        print("Orca is already running for this user, and runs only once per user: no figures")
        return
    programs = ((puzzle, "velmarin"), (bare, "bare window of the same controls"),
                (bare_with_sum, "the bare window, its line showing the sum"))
    if bare_announcing != "-":
        programs += ((bare_announcing, "the bare window announcing the sum"),)
    results = {program: [] for program, _ in programs}
    instructions = {}
    with Desktop() as desktop:
        orca = Orca(desktop, played=True)
        wait_until(lambda: WORDS["greeting"] in spoken(orca.speech()), "Orca's greeting",
                   timeout=SPEECH_SECONDS)
        for _ in range(rounds):
            for program, _ in programs:
                results[program].append(measured(desktop, orca, program, callgrind=False))
        for program, _ in programs:
            instructions[program] = measured(desktop, orca, program, callgrind=True)
    print(f"a space tick under Orca, {TICKS} ticks a run, {rounds} runs each taken by turns "
          "(medians); instructions from one run under callgrind")
    print("| program | Orca's first words after the key (ms) | AT-SPI calls | wake-ups "
          "| instructions (M) |")
    print("|---|---:|---:|---:|---:|")
    figures = {}
    for program, name in programs:
        runs = results[program]
        figures[program] = [statistics.median(r[key] for r in runs)
                            for key in ("latency", "calls", "wakes")]
        figures[program].append(instructions[program]["instructions"])
        print(f"| {name} | " + " | ".join(f"{v:.1f}" for v in figures[program]) + " |")
    for program, name in programs[1:]:
        print(f"| velmarin / {name} | "
              + " | ".join(f"{a / b:.2f}" for a, b in zip(figures[puzzle], figures[program]))
              + " |")
    told = [(program, name) for program, name in programs if "sum_heard" in results[program][0]]
    print()
    print(f"the sum after a tick, from the key's release (medians of {rounds} runs); heard as "
          "its first sound is played, the speech played in real time")
    print("| program | sum sent (ms) | sum's first word heard (ms) | sums before the state |")
    print("|---|---:|---:|---:|")
    for program, name in told:
        runs = results[program]
        print(f"| {name} | {statistics.median(r['sum_sent'] for r in runs):.0f} | "
              f"{statistics.median(r['sum_heard'] for r in runs):.0f} | "
              f"{sum(r['sum_first'] for r in runs)} of {TICKS * rounds} |")
    for program, name in told[1:]:
        ratio = (statistics.median(r["sum_heard"] for r in results[puzzle])
                 / statistics.median(r["sum_heard"] for r in results[program]))
        print(f"| velmarin / {name}, heard | | {ratio:.2f} | |")


if __name__ == "__main__":
    main()
