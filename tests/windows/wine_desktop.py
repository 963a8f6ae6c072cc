# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""A Windows desktop for the tests: a fresh Wine prefix on a private X
display, with a player's hands and eyes on it."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from private_desktop import end_with_this_process, start_xvfb  # noqa: E402

WINE = os.environ["VELMARIN_WINE"]
WINESERVER = os.environ["VELMARIN_WINESERVER"]
WAIT_SECONDS = 30
# Making a fresh prefix takes far longer than running a program in it, the
# more so while other tests make theirs.
PREFIX_SECONDS = 180
# Where the parts of the window sit in its client area, in pixels at 96 DPI.
TASK_TEXT = (8, 0, 265, 73)
READOUT = (184, 88, 89, 25)
CELLS_LEFT, CELLS_TOP, PITCH, BOX_SIDE = 8, 72, 16, 17


class Windows:
    """A private X display and a fresh Wine prefix on it."""

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="velmarin-wine-")
        self.processes = []
        self.server, display = start_xvfb(self.spawn)
        self.environment = {
            **os.environ, "DISPLAY": display, "HOME": self.work,
            "WINEPREFIX": os.path.join(self.work, "prefix"), "WINEDEBUG": "-all",
            # No .NET, no browser engine, no entries in the user's own menus.
            "WINEDLLOVERRIDES": "mscoree,mshtml,winemenubuilder.exe=",
        }
        # A Wine server that waits a minute for the next program, rather than
        # be started anew for each.
        self.spawn([WINESERVER, "-p60"], env=self.environment, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.run([WINE, "wineboot", "--init"], timeout=PREFIX_SECONDS)
        fonts = os.path.join(self.environment["WINEPREFIX"], "drive_c", "windows", "Fonts")
        for font in glob.glob("/usr/share/wine/fonts/*"):
            shutil.copy(font, fonts)
        # Wine draws the windows' frames itself, as Windows does, with no
        # window manager to draw them.
        self.run([WINE, "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Decorated",
                  "/d", "N", "/f"])
        from Xlib import display as xdisplay
        self.x = xdisplay.Display(display)

    def spawn(self, argv, **kwargs):
        process = subprocess.Popen(argv, start_new_session=True,
                                   preexec_fn=end_with_this_process, **kwargs)
        self.processes.append(process)
        return process

    def run(self, argv, env=None, check=True, timeout=WAIT_SECONDS):
        """Runs a program to its end; returns its status and output. Wine's
        helper processes outlive it, so its output goes to files they may
        keep open rather than to pipes, whose end they would hold off."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            status = subprocess.run(argv, env={**self.environment, **(env or {})},
                                    stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=err, timeout=timeout).returncode
            out.seek(0)
            err.seek(0)
            result = subprocess.CompletedProcess(argv, status, out.read(), err.read())
        if check and status != 0:
            raise AssertionError(f"{argv} ended with {status}: {result.stderr!r}")
        return result

    def drive_c(self, *parts):
        return os.path.join(self.environment["WINEPREFIX"], "drive_c", *parts)

    def user_folder(self, *parts):
        return self.drive_c("users", os.environ.get("USER", "root"), *parts)

    def close(self):
        subprocess.run([WINESERVER, "-k"], env=self.environment, capture_output=True,
                       check=False)
        for process in self.processes:
            if process.poll() is None:
                process.terminate()
                process.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    # --- the player's hands and eyes --------------------------------------

    def click_at(self, x, y, button=1):
        from Xlib import X
        from Xlib.ext import xtest
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.x, X.ButtonPress, button)
        xtest.fake_input(self.x, X.ButtonRelease, button)
        self.x.sync()

    def press(self, key, *modifiers):
        from Xlib import X, XK
        from Xlib.ext import xtest
        codes = [self.x.keysym_to_keycode(XK.string_to_keysym(name)) for name in modifiers]
        code = self.x.keysym_to_keycode(XK.string_to_keysym(key))
        for held in codes:
            xtest.fake_input(self.x, X.KeyPress, held)
        xtest.fake_input(self.x, X.KeyPress, code)
        xtest.fake_input(self.x, X.KeyRelease, code)
        for held in reversed(codes):
            xtest.fake_input(self.x, X.KeyRelease, held)
        self.x.sync()

    def screenshot(self, left, top, width, height):
        from PIL import Image
        from Xlib import X
        image = self.x.screen().root.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF)
        return Image.frombytes("RGB", (width, height), image.data, "raw", "BGRX")

    def clipboard(self):
        """The text on the X clipboard; None while its owner, Wine, has not
        answered, as it may not under load: the caller asks again."""
        try:
            result = subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                                    capture_output=True, env=self.environment, timeout=2,
                                    check=False)
        except subprocess.TimeoutExpired:
            return None
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None

    def program_alone(self, archive_path, name):
        """The program's file alone, out of the zip, in a folder of its own
        in the desktop's folder, as Explorer runs it from inside the zip."""
        folder = os.path.join(self.work, name)
        os.mkdir(folder)
        program = os.path.join(folder, "velmarin.exe")
        with zipfile.ZipFile(archive_path) as archive:
            packed, = (entry for entry in archive.namelist() if entry.endswith("/velmarin.exe"))
            with archive.open(packed) as source, open(program, "wb") as target:
                shutil.copyfileobj(source, target)
        return program
