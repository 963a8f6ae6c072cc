# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""A headless Firefox of its own profile, driven over WebDriver BiDi as a
player's input drives it: clicks, keys and scripts in the page. It knows
nothing of the puzzle."""
import itertools
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

from browser import end

WAIT_SECONDS = 30
KEYS = {"Tab": "\ue004", "Shift": "\ue008"}


def firefox_path():
    return os.environ.get("VELMARIN_FIREFOX") or shutil.which("firefox-esr") or \
        shutil.which("firefox")


def plain(value):
    """A value as BiDi serialises it, made plain Python."""
    kind = value.get("type")
    if kind in ("string", "number", "boolean"):
        return value["value"]
    if kind in ("null", "undefined"):
        return None
    if kind == "array":
        return [plain(item) for item in value["value"]]
    if kind == "object":
        return {key: plain(item) for key, item in value["value"]}
    raise ValueError(f"cannot read a {kind}")


class Firefox:
    def __init__(self, width=400, height=300):
        self.profile = tempfile.mkdtemp(prefix="velmarin-firefox-")
        # Nothing of its own to fetch or to show first.
        with open(os.path.join(self.profile, "user.js"), "w") as settings:
            for name, value in (("browser.shell.checkDefaultBrowser", "false"),
                                ("datareporting.policy.dataSubmissionEnabled", "false"),
                                ("toolkit.telemetry.reportingpolicy.firstRun", "false"),
                                ("browser.startup.homepage_override.mstone", '"ignore"'),
                                ("app.update.disabledForTesting", "true"),
                                ("browser.translations.automaticallyPopup", "false")):
                settings.write(f'user_pref("{name}", {value});\n')
        self.log = open(os.path.join(self.profile, "firefox.log"), "w+")
        self.process = subprocess.Popen(
            [firefox_path(), "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port", "0", f"--width={width}", f"--height={height}"],
            stdout=self.log, stderr=subprocess.STDOUT,
            env={**os.environ, "TMPDIR": self.profile, "MOZ_CRASHREPORTER_DISABLE": "1"})
        deadline = time.monotonic() + WAIT_SECONDS
        address = None
        while address is None:
            self.log.seek(0)
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", self.log.read())
            address = found and found.group(1)
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("Firefox did not offer WebDriver BiDi")
            time.sleep(0.1)
        import websocket
        self.socket = websocket.create_connection(address.rstrip("/") + "/session",
                                                  timeout=WAIT_SECONDS, suppress_origin=True)
        self.ids = itertools.count(1)
        self.call("session.new", capabilities={})
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]

    def close(self):
        try:
            if getattr(self, "socket", None):
                self.socket.close()
        finally:
            self.log.close()
            end(self.process, self.profile)

    def call(self, method, **params):
        number = next(self.ids)
        self.socket.send(json.dumps({"id": number, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == number:
                if message.get("type") == "error":
                    raise RuntimeError(f"{method}: {message.get('message') or message}")
                return message.get("result", {})

    def open(self, url):
        self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def evaluate(self, expression):
        result = self.call("script.evaluate", expression=expression, awaitPromise=True,
                           target={"context": self.context})
        if result.get("type") == "exception":
            raise RuntimeError(f"{expression}: {result['exceptionDetails']['text']}")
        return plain(result["result"])

    def click_at(self, x, y):
        self.call("input.performActions", context=self.context, actions=[{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": round(x), "y": round(y)},
                        {"type": "pointerDown", "button": 0},
                        {"type": "pointerUp", "button": 0}]}])

    def press(self, name, shift=False):
        keys = [KEYS["Shift"]] if shift else []
        keys.append(KEYS[name])
        steps = [{"type": "keyDown", "value": key} for key in keys] + \
            [{"type": "keyUp", "value": key} for key in reversed(keys)]
        self.call("input.performActions", context=self.context,
                  actions=[{"type": "key", "id": "keyboard", "actions": steps}])
