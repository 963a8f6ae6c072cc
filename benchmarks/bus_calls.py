#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""What a call on the accessibility bus costs the program, with its guard of
Qt's adaptor and without it (the same program built unguarded), by turns on
one private desktop.

Each round starts a program, and for each call sends it CALLS times, one
after another, each answer awaited, while `perf stat` counts the
instructions the program runs in user space. Where this processor's
counters are not open to perf, the program runs under callgrind instead,
which counts every instruction of every thread exactly, only while the
calls are made; it runs slowly there, so it gets a tenth of the calls.
Prints the medians of the rounds, per call, and the guarded build's
against the unguarded one's.

    bus_calls.py GUARDED UNGUARDED [ROUNDS [CALLS]]
"""

import glob
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile

# Imported from the tree, the test modules leave no compiled copy in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from private_desktop import (Desktop, accessibility_bus, controls, pyatspi,  # noqa: E402
                             wait_until, window_of)


def calls_on(window):
    """The calls measured, as a screen reader makes them: (name, object,
    interface, method, arguments)."""
    from gi.repository import GLib
    parts = list(controls(window))
    box = next(c for c in parts if c.getRole() == pyatspi().ROLE_CHECK_BOX)
    readout = next(c for c in parts if c.getRole() == pyatspi().ROLE_TEXT)
    group = next(c for c in window if c.getRole() == pyatspi().ROLE_PANEL)
    return [("GetName", box, "org.freedesktop.DBus.Properties", "Get",
             GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name"))),
            ("GetState", box, "org.a11y.atspi.Accessible", "GetState", None),
            ("GetChildAtIndex", group, "org.a11y.atspi.Accessible", "GetChildAtIndex",
             GLib.Variant("(i)", (0,))),
            ("Text.GetText", readout, "org.a11y.atspi.Text", "GetText",
             GLib.Variant("(ii)", (0, -1))),
            ("GetExtents", box, "org.a11y.atspi.Component", "GetExtents",
             GLib.Variant("(u)", (0,))),
            ("Action.GetName", box, "org.a11y.atspi.Action", "GetName",
             GLib.Variant("(i)", (0,)))]


def perf_instructions(pid, work):
    """The instructions the process runs in user space while work() runs,
    or None where perf cannot count them."""
    if shutil.which("perf") is None:
        return None
    perf = subprocess.Popen(["perf", "stat", "-x", ",", "-e", "instructions:u", "-p", str(pid)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    # perf has attached once it has read the process's threads; a short
    # wait makes sure it counts from the first call.
    subprocess.run(["sleep", "0.3"], check=True)
    work()
    perf.send_signal(signal.SIGINT)
    _, said = perf.communicate()
    for line in said.splitlines():
        fields = line.split(",")
        if len(fields) > 2 and fields[2].startswith("instructions"):
            if not fields[0].isdigit():
                return None  # this processor's counters are not open to perf
            return int(fields[0])
    raise RuntimeError(f"perf counted nothing: {said}")


class Callgrind:
    """Runs a program under callgrind with its counting off, and counts the
    instructions of all its threads while work() runs."""

    def __init__(self, folder):
        self.folder = folder

    def command(self, program):
        return ["valgrind", "--tool=callgrind", "--instr-atstart=no",
                f"--callgrind-out-file={self.folder}/callgrind.%p", program]

    def instructions(self, pid, work):
        control = ["callgrind_control"]
        subprocess.run(control + ["--instr=on", str(pid)], check=True, capture_output=True)
        subprocess.run(control + ["--zero", str(pid)], check=True, capture_output=True)
        work()
        subprocess.run(control + ["--dump=calls", str(pid)], check=True, capture_output=True)
        subprocess.run(control + ["--instr=off", str(pid)], check=True, capture_output=True)
        dumps = sorted(glob.glob(f"{self.folder}/callgrind.{pid}.*"), key=os.path.getmtime)
        with open(dumps[-1]) as dump:
            for line in dump:
                if line.startswith("summary:") or line.startswith("totals:"):
                    return int(line.split()[1])
        raise RuntimeError(f"callgrind counted nothing in {dumps[-1]}")


def one_round(desktop, program, count, bus, callgrind):
    """Instructions per call, by call, or None where perf cannot count them."""
    from gi.repository import Gio
    command = callgrind.command(program) if callgrind else [program]
    process = desktop.spawn(command, {"QT_QPA_PLATFORM": "xcb",
                                      "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"},
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_until(lambda: window_of(process.pid), "the window", timeout=300)
        name = window.app.bus_name
        costs = {}
        for label, accessible, interface, method, arguments in calls_on(window):
            def work():
                for _ in range(count):
                    bus.call_sync(name, accessible.path, interface, method, arguments, None,
                                  Gio.DBusCallFlags.NONE, 60000, None)
            work()  # the first of each kind learns what it needs
            if callgrind:
                counted = callgrind.instructions(process.pid, work)
            else:
                counted = perf_instructions(process.pid, work)
                if counted is None:
                    return None
            costs[label] = counted / count
        return costs
    finally:
        process.terminate()
        process.wait()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    programs = {"guarded": sys.argv[1], "unguarded": sys.argv[2]}
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 2000
    with Desktop() as desktop, tempfile.TemporaryDirectory() as folder:
        bus = accessibility_bus()
        results = {label: [] for label in programs}
        counter = "perf"
        if one_round(desktop, programs["guarded"], 1, bus, None) is None:
            counter = "callgrind"
            count = max(1, count // 10)
        for _ in range(rounds):
            for label, program in programs.items():
                callgrind = Callgrind(folder) if counter == "callgrind" else None
                results[label].append(one_round(desktop, program, count, bus, callgrind))
    print(f"Instructions per call, counted by {counter}, medians of {rounds} rounds of "
          f"{count} calls:")
    print(f"{'call':<16} {'guarded':>10} {'unguarded':>10} {'ratio':>7}")
    for call in results["guarded"][0]:
        guarded = statistics.median(r[call] for r in results["guarded"])
        unguarded = statistics.median(r[call] for r in results["unguarded"])
        print(f"{call:<16} {guarded:>10.0f} {unguarded:>10.0f} {guarded / unguarded:>7.2f}")


if __name__ == "__main__":
    main()
