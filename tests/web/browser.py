# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The puzzle's page served on 127.0.0.1 and opened in a headless Chromium,
driven over its DevTools protocol: input as a player gives it, the page's
pixels, and the accessibility tree that Chromium gives screen readers.
It knows nothing of the puzzle but where its page is."""

import base64
import io
import itertools
import json
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "scripts", "serve-web.py")
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from private_desktop import wait_until  # noqa: E402

WAIT_SECONDS = 20


def chromium_path():
    return os.environ.get("VELMARIN_CHROMIUM") or shutil.which("chromium")


def end(process, profile):
    """Ends a browser's process, killing it if it lingers, and removes its
    profile."""
    process.terminate()
    try:
        process.wait(timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    shutil.rmtree(profile, ignore_errors=True)


class Server:
    """The page's folder served as a player's browser gets it."""

    def __init__(self, folder, stderr=None):
        self.process = subprocess.Popen([sys.executable, SERVER, folder, "0"],
                                        stdout=subprocess.PIPE, stderr=stderr, text=True)
        self.url = self.process.stdout.readline().strip()
        if not self.url:
            raise RuntimeError("the page's server did not start")

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=WAIT_SECONDS)
        self.process.stdout.close()


class Browser:
    """A Chromium of its own profile, with one page open: headless, or with
    a window on a desktop whose spawn starts it, where screen readers find
    it on the accessibility bus."""

    def __init__(self, scale=1, width=400, height=300, spawn=None, url="about:blank"):
        self.profile = tempfile.mkdtemp(prefix="velmarin-chromium-")
        arguments = [chromium_path(), "--remote-debugging-port=0",
                     f"--user-data-dir={self.profile}", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-quic", "--disable-gpu",
                     # Not offered to translate the Russian page, which would
                     # put its question before the page.
                     "--disable-features=Translate"]
        if spawn:
            arguments += ["--ozone-platform=x11", "--window-position=0,0",
                          f"--window-size={width},{height}"]
        else:
            arguments.insert(1, "--headless")
        # Chromium's sandbox does not start as root; players are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")
        # Chromium's own temporary files go with the profile. A desktop's
        # spawn adds its own environment to the variables it is given.
        temporary = {"TMPDIR": self.profile}
        self.process = (spawn or subprocess.Popen)(
            arguments + [url], env=temporary if spawn else {**os.environ, **temporary},
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")

        def written_port():
            if not os.path.exists(port_file):
                return None
            with open(port_file) as lines:
                first, _, rest = lines.read().partition("\n")
            return first if rest else None
        port = wait_until(written_port, "Chromium's DevTools port")
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as answer:
            page = next(t for t in json.load(answer) if t["type"] == "page")
        import websocket
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"],
                                                  timeout=WAIT_SECONDS, suppress_origin=True)
        self.ids = itertools.count(1)
        self.events = []
        # A headless page's viewport, in CSS pixels, and device pixels to
        # each; and it has the focus, as the page a player looks at has.
        if not spawn:
            self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                      deviceScaleFactor=scale, mobile=False)
            self.call("Emulation.setFocusEmulationEnabled", enabled=True)

    def close(self):
        try:
            self.socket.close()
        finally:
            end(self.process, self.profile)

    # --- the protocol ---------------------------------------------------

    def call(self, method, **params):
        """Sends one command and returns its result; events that arrive
        meanwhile are kept in self.events."""
        number = next(self.ids)
        self.socket.send(json.dumps({"id": number, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == number:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    # --- as a player ------------------------------------------------------

    def open(self, url):
        self.call("Page.enable")
        self.call("Page.navigate", url=url)

    def click_at(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)

    KEYS = {"Tab": ("Tab", 9, "\t"), "space": (" ", 32, " "),
            "Right": ("ArrowRight", 39, ""), "Left": ("ArrowLeft", 37, "")}

    def press(self, name, shift=False):
        key, code, text = self.KEYS[name]
        modifiers = 8 if shift else 0
        common = dict(key=key, code="Space" if name == "space" else key,
                      windowsVirtualKeyCode=code, modifiers=modifiers)
        self.call("Input.dispatchKeyEvent", type="keyDown", text=text, **common)
        self.call("Input.dispatchKeyEvent", type="keyUp", **common)

    def tap_at(self, x, y):
        """A finger's tap, where touch is emulated (emulate(touch=True))."""
        point = [{"x": x, "y": y, "radiusX": 1, "radiusY": 1, "force": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def emulate(self, width, height, scale=1, mobile=False, touch=False):
        """A viewport of width x height CSS pixels, scale device pixels to
        each; a phone's, with touch, where told."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=mobile)
        self.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5)

    def prefer(self, **features):
        """CSS media features as a player's settings give them, such as
        prefers_color_scheme="dark" or forced_colors="active"."""
        self.call("Emulation.setEmulatedMedia", features=[
            {"name": name.replace("_", "-"), "value": value} for name, value in features.items()])

    def screenshot(self):
        from PIL import Image
        shot = self.call("Page.captureScreenshot", format="png")
        return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")

    # --- as a screen reader -----------------------------------------------

    def accessibility_tree(self):
        """The nodes Chromium shows assistive technology, each with its
        role, name, value, properties and children; the nodes it leaves out
        of what they see are given their children's place."""
        nodes = self.call("Accessibility.getFullAXTree")["nodes"]
        ignored = {node["nodeId"]: node for node in nodes if node.get("ignored")}

        def seen_children(node):
            for child_id in node.get("childIds", []):
                if child_id in ignored:
                    yield from seen_children(ignored[child_id])
                else:
                    yield child_id
        by_id = {}
        for node in nodes:
            if node.get("ignored"):
                continue
            properties = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
            by_id[node["nodeId"]] = {
                "role": node.get("role", {}).get("value"),
                "name": node.get("name", {}).get("value", ""),
                "value": node.get("value", {}).get("value"),
                "properties": properties,
                "child_ids": list(seen_children(node)),
            }
        return by_id
