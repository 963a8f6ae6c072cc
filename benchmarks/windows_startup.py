#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Start-up and size of Windows builds of the puzzle, under Wine, by turns.

Runs each given velmarin.exe N times in one fresh Wine prefix on a private
Xvfb, taking turns, and times each run from starting the process until the
window titled Вельмарин first paints, as the X DAMAGE extension reports it;
the process's resident memory is read once it has. Prints medians, and what
the folder each program sits in takes on disk.

    windows_startup.py WINDOWS_EXE... [--runs N]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom, display as xdisplay
from Xlib.ext import damage

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from private_desktop import resident_kib, start_xvfb  # noqa: E402
from startup import end_run  # noqa: E402

TITLE = "Вельмарин"
WINE = shutil.which("wine64", path="/usr/lib/wine:/usr/bin") or "wine"
WINESERVER = shutil.which("wineserver64", path="/usr/lib/wine:/usr/bin") or "wineserver"
SETTLE_SECONDS = 0.5
WAIT_SECONDS = 60


def title_of(x11, window):
    utf8 = x11.intern_atom("UTF8_STRING")
    name = window.get_full_property(x11.intern_atom("_NET_WM_NAME"), utf8)
    if name is None:
        name = window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
    value = name.value if name else b""
    return value.decode("utf-8", "replace") if isinstance(value, bytes) else value


def one_run(x11, program, env):
    """Seconds until the puzzle's window first paints, and resident KiB."""
    root = x11.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    x11.sync()
    started = time.perf_counter()
    process = subprocess.Popen([WINE, program], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watched = {}
    painted = None
    try:
        deadline = time.monotonic() + WAIT_SECONDS
        while painted is None:
            if time.monotonic() > deadline:
                raise AssertionError(f"{program} showed no window")
            if not x11.pending_events():
                time.sleep(0.001)
                continue
            event = x11.next_event()
            if event.type == X.CreateNotify and not event.override:
                watched[event.window.id] = (event.window,
                                            event.window.damage_create(
                                                damage.DamageReportNonEmpty))
            elif (event.type == x11.extension_event.DamageNotify and
                  event.drawable.id in watched and
                  title_of(x11, watched[event.drawable.id][0]) == TITLE):
                painted = time.perf_counter() - started
        time.sleep(SETTLE_SECONDS)
        memory = resident_kib(process.pid)
    finally:
        end_run(x11, process)
    return painted, memory


def folder_bytes(program):
    folder = os.path.dirname(os.path.abspath(program))
    return sum(os.path.getsize(os.path.join(top, name))
               for top, _, names in os.walk(folder) for name in names)


def main():
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("programs", nargs="+")
    arguments.add_argument("--runs", type=int, default=20)
    options = arguments.parse_args()
    work = tempfile.mkdtemp(prefix="velmarin-wine-bench-")
    server, name = start_xvfb()
    env = {**os.environ, "DISPLAY": name, "HOME": work, "WINEDEBUG": "-all",
           "WINEPREFIX": os.path.join(work, "prefix"),
           "WINEDLLOVERRIDES": "mscoree,mshtml,winemenubuilder.exe="}
    try:
        subprocess.Popen([WINESERVER, "-p60"], env=env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([WINE, "wineboot", "--init"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        x11 = xdisplay.Display(name)
        # Wine's input-only windows cannot be watched for damage; they are
        # none of the puzzle's.
        x11.set_error_handler(lambda error, request: None)
        x11.damage_query_version()
        results = {program: [] for program in options.programs}
        for program in options.programs:  # the file cache warmed for each
            one_run(x11, program, env)
        for _ in range(options.runs):
            for program in options.programs:
                results[program].append(one_run(x11, program, env))
    finally:
        subprocess.run([WINESERVER, "-k"], env=env, check=False)
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)

    wine = subprocess.run([WINE, "--version"], capture_output=True, text=True).stdout.strip()
    print(f"under {wine}: start-up to the window's first paint, median of {options.runs} runs "
          "each, by turns")
    print("| program | start-up (ms) | resident memory (MiB) | its folder (MB) |")
    print("|---|---:|---:|---:|")
    for program in options.programs:
        times, memories = zip(*results[program])
        print(f"| {program} | {statistics.median(times) * 1000:.0f} | "
              f"{statistics.median(memories) / 1024:.1f} | {folder_bytes(program) / 1e6:.1f} |")


if __name__ == "__main__":
    main()
