#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The page in a browser, against a bare Qt window of the same controls
built and loaded alike: the bytes a browser fetches (each file compressed
with brotli, as scripts/serve-web.py serves it), the time from navigation
until the window's first frame is drawn, and the memory of the page's
renderer then. Each run is a fresh headless Chromium with an empty cache,
the two pages by turns; medians are printed.

    benchmarks/web_page.py BUILD_WEB [RUNS]

BUILD_WEB is the folder scripts/web builds: its page/ and the bare window's
velmarin_bare_controls.js and .wasm beside it."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser, Server, wait_until  # noqa: E402

# Set on every page before its scripts run: the moment the window's canvas
# first holds pixels, in milliseconds from the start of navigation.
FIRST_FRAME_PROBE = """
(() => {
  const look = () => {
    const canvas = document.querySelector('#qt-shadow-container')?.shadowRoot
        ?.querySelector('canvas');
    if (canvas && canvas.width > 0) {
      const middle = [canvas.width / 2, canvas.height / 2];
      const pixel = canvas.getContext('2d').getImageData(...middle, 1, 1);
      if (pixel.data[3] > 0) { window.firstFrame = performance.now(); return; }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})();
"""


def bare_page(build, folder):
    """The page with the bare window's program in place of the puzzle's."""
    shutil.copytree(os.path.join(build, "page"), folder)
    for name in os.listdir(folder):
        if name.startswith("velmarin.") or name.startswith("index.html."):
            os.remove(os.path.join(folder, name))
    for suffix in (".js", ".wasm"):
        shutil.copy(os.path.join(build, "velmarin_bare_controls" + suffix), folder)
    index = os.path.join(folder, "index.html")
    with open(index, encoding="utf-8") as page:
        text = page.read().replace("velmarin.js", "velmarin_bare_controls.js")
    with open(index, "w", encoding="utf-8") as page:
        page.write(text.replace("velmarin_entry", "velmarin_bare_controls_entry"))
    for name in ("index.html", "velmarin_bare_controls.js", "velmarin_bare_controls.wasm"):
        subprocess.run(["brotli", "--best", "--keep", os.path.join(folder, name)], check=True)
    return folder


def renderer_memory(browser):
    """The resident memory of the browser's renderer processes, in MiB."""
    parents, renderers = {}, []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as stat:
                parents[int(pid)] = int(stat.read().rpartition(")")[2].split()[1])
            with open(f"/proc/{pid}/cmdline", "rb") as line:
                # Chromium rewrites its children's command lines as one string.
                if b"--type=renderer" in line.read():
                    renderers.append(int(pid))
        except OSError:
            continue

    def is_ours(pid):
        while pid > 1:
            if pid == browser.process.pid:
                return True
            pid = parents.get(pid, 1)
        return False
    total = 0
    for pid in filter(is_ours, renderers):
        try:
            with open(f"/proc/{pid}/status") as status:
                total += next(int(field.split()[1]) for field in status
                              if field.startswith("VmRSS:"))
        except OSError:
            continue
    return total / 1024


def one_run(url):
    browser = Browser()
    try:
        browser.call("Network.enable")
        browser.call("Page.enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME_PROBE)
        browser.call("Page.navigate", url=url)
        first_frame = wait_until(lambda: browser.evaluate("window.firstFrame"),
                                 "the first frame", 60)
        time.sleep(0.5)
        browser.evaluate("1")
        fetched = sum(event["params"]["encodedDataLength"] for event in browser.events
                      if event.get("method") == "Network.loadingFinished")
        return fetched, first_frame, renderer_memory(browser)
    finally:
        browser.close()


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 10
    with tempfile.TemporaryDirectory() as work:
        pages = {"velmarin": os.path.join(build, "page"),
                 "bare Qt window": bare_page(build, os.path.join(work, "bare"))}
        servers = {name: Server(folder) for name, folder in pages.items()}
        try:
            figures = {name: [] for name in pages}
            for _ in range(runs):
                for name, server in servers.items():
                    figures[name].append(one_run(server.url))
        finally:
            for server in servers.values():
                server.close()
    print(f"{runs} runs each, by turns, each in a fresh headless Chromium; medians")
    print()
    print("| page | fetched (MB, brotli) | first frame after navigation (ms) "
          "| renderer memory (MiB) |")
    print("|---|---:|---:|---:|")
    for name, rows in figures.items():
        fetched, frame, memory = (statistics.median(column) for column in zip(*rows))
        print(f"| {name} | {fetched / 1e6:.2f} | {frame:.0f} | {memory:.1f} |")


if __name__ == "__main__":
    main()
