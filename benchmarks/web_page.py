#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The page in a browser, against a plain hand-written page of the same
controls (the task, 33 check boxes and a read-only field, with no style and
no script): the bytes a browser fetches, each file compressed with brotli
as scripts/serve-web.py serves it, and the time from navigation to the
first frame painted, and until the page's program is running. Each run is
a fresh headless Chromium with an empty cache, the two pages by turns, on
the machine's own line and on a slow one (a slow 4G line, 400 ms and
1.6 Mbit/s down, with the processor four times slower); medians are
printed.

    benchmarks/web_page.py PAGE [RUNS]

PAGE is the folder scripts/web builds, build-web/page."""
import html
import os
import re
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser, Server, wait_until  # noqa: E402

LINES = {
    "this machine": None,
    "slow 4G, CPU / 4": {"latency": 400, "downloadThroughput": 1.6e6 / 8,
                         "uploadThroughput": 750e3 / 8, "cpu": 4},
}
FIRST_PAINT = """(performance.getEntriesByType('paint')
    .find((e) => e.name === 'first-paint') || {}).startTime"""
# Where a page's program runs: it has put the focus on a box.
RUNNING = "document.activeElement && document.activeElement.type === 'checkbox'"


def plain_page(page, folder):
    """The same controls written by hand, as plain as a page can be, with
    the task taken from the built page."""
    with open(os.path.join(page, "index.html"), encoding="utf-8") as built:
        task = re.search(r'<p class="task"[^>]*>(.*?)</p>', built.read(), re.S).group(1)
    boxes = "\n".join('<input type="checkbox" aria-label="box">' for _ in range(33))
    text = (f'<!DOCTYPE html><html lang="ru"><head><meta charset="utf-8">'
            f'<meta name="viewport" content="width=device-width, initial-scale=1">'
            f'<title>Вельмарин</title></head><body><p>{html.unescape(task)}</p>\n{boxes}\n'
            f'<input type="text" readonly aria-label="Сумма"></body></html>')
    os.makedirs(folder)
    path = os.path.join(folder, "index.html")
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    subprocess.run(["brotli", "--best", "--keep", path], check=True)
    return folder


def one_run(url, line):
    browser = Browser(width=600, height=300)
    try:
        browser.call("Network.enable")
        browser.call("Network.setCacheDisabled", cacheDisabled=True)
        if line:
            browser.call("Network.emulateNetworkConditions", offline=False,
                         latency=line["latency"], downloadThroughput=line["downloadThroughput"],
                         uploadThroughput=line["uploadThroughput"])
            browser.call("Emulation.setCPUThrottlingRate", rate=line["cpu"])
        browser.call("Page.enable")
        browser.call("Page.navigate", url=url)
        wait_until(lambda: browser.evaluate("document.readyState") == "complete", "the load", 120)
        first = wait_until(lambda: browser.evaluate(FIRST_PAINT), "the first frame", 60)
        running = None
        if browser.evaluate("document.querySelector('[role=group]') !== null"):
            wait_until(lambda: browser.evaluate(RUNNING), "the program", 60)
            running = browser.evaluate("performance.now()")
        files = {}
        for event in browser.events:
            if event.get("method") == "Network.responseReceived":
                files[event["params"]["requestId"]] = event["params"]["response"]["url"]
        sizes = {}
        for event in browser.events:
            if event.get("method") == "Network.loadingFinished":
                name = files.get(event["params"]["requestId"], "?").rsplit("/", 1)[1] or "/"
                sizes[name] = event["params"]["encodedDataLength"]
        return sizes, first, running
    finally:
        browser.close()


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    page = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 10
    with tempfile.TemporaryDirectory() as work:
        pages = {"velmarin": page, "plain page": plain_page(page, os.path.join(work, "plain"))}
        servers = {name: Server(folder) for name, folder in pages.items()}
        try:
            figures = {(line, name): [] for line in LINES for name in pages}
            for _ in range(runs):
                for line, conditions in LINES.items():
                    for name, server in servers.items():
                        figures[line, name].append(one_run(server.url, conditions))
        finally:
            for server in servers.values():
                server.close()
    print(f"{runs} runs each, by turns, each in a fresh headless Chromium with an empty cache; "
          "medians")
    print()
    print("| line | page | fetched (bytes, with headers) | first frame (ms) "
          "| program running (ms) |")
    print("|---|---|---:|---:|---:|")
    for (line, name), rows in figures.items():
        fetched = statistics.median(sum(sizes.values()) for sizes, _, _ in rows)
        first = statistics.median(f for _, f, _ in rows)
        running = [r for _, _, r in rows if r is not None]
        shown = f"{statistics.median(running):.0f}" if running else "-"
        print(f"| {line} | {name} | {fetched:.0f} | {first:.0f} | {shown} |")
    print()
    print("Bytes fetched per file, with headers (the last run on this machine):")
    for name in pages:
        sizes = figures[next(iter(LINES)), name][-1][0]
        print(f"- {name}: " + ", ".join(f"{file} {size}" for file, size in sorted(sizes.items())))


if __name__ == "__main__":
    main()
