# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The player's hands and eyes on the real puzzle window.

`launch()` starts the built program on a private desktop and returns a
`Puzzle`, which sends real X input through the XTEST extension and reads
everything back through AT-SPI, as a screen reader does.
`DesktopTestCase` and `run()` make a test file of it.
"""

import os
import re
import shutil
import subprocess
import sys
import time
import unittest

from private_desktop import WAIT_SECONDS, Desktop, pyatspi, wait_until

PROGRAM = os.environ.get("VELMARIN", "velmarin")
SCALE = float(os.environ.get("VELMARIN_SCALE", "1"))


def font_dpi_zoom():
    """Device pixels per logical pixel that a font DPI in QT_FONT_DPI adds:
    with Qt's scaling on it scales the window; with it off, the program
    lays itself out in device pixels."""
    if os.environ.get("QT_ENABLE_HIGHDPI_SCALING") == "0":
        return 1.0
    return float(os.environ.get("QT_FONT_DPI", "96")) / 96


TITLE = "Вельмарин"
# The task's text before its target number.
TASK_LEAD = ("Каждому флажку присвоено какое-то числовое значение. Вам необходимо отметить строго "
             "определенные флажки так, чтобы сумма присвоенных им значений, отображаемая в окошке "
             "справа, равнялась ")
# The read-out's name to screen readers, which says when it is empty.
READOUT_NAME = "Сумма"
EMPTY_READOUT_NAME = "Сумма: пусто"
# A box's name to screen readers: its place in the grid, counted from 1.
BOX_NAME = "Ряд {row}, столбец {column}"
BOX_COUNT = 33
ROWS, COLUMNS = 3, 11
ANIMATION_FRAME_SECONDS = 1 / 60
# The exit status of a test whose every case was skipped (SKIP_RETURN_CODE).
SKIPPED_STATUS = 77


def is_ink(pixel):
    """Dark enough to be text or a frame line."""
    return sum(pixel) < 3 * 128


def is_paper(pixel):
    """Light enough to be the paper under text."""
    return min(pixel) > 230


def start(desktop, program=PROGRAM, stderr=None, forced=True, **settings):
    """Starts a program on the desktop's X display and returns its process
    at once. Its accessibility is forced on unless `forced` is false, when
    the desktop's accessibility status turns it on or not, as on a real
    desktop. Settings given, such as QT_SCALE_FACTOR or another platform,
    go to its environment as they are."""
    settings = {"QT_QPA_PLATFORM": "xcb",
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1" if forced else None, **settings}
    return desktop.spawn([program], settings, stdout=subprocess.DEVNULL,
                         stderr=stderr or desktop.log())


def launch(desktop, scale=SCALE, stderr=None, active=True, forced=True, **settings):
    """Starts the program at a scale, as start() does, and, unless told
    otherwise, waits until it can be played."""
    process = start(desktop, stderr=stderr, forced=forced,
                    **{"QT_SCALE_FACTOR": str(scale), **settings})
    puzzle = Puzzle(desktop, process, scale * font_dpi_zoom())
    if active:
        puzzle.wait_until_active()
    return puzzle


def x_windows_of(desktop, pid):
    """The process's top-level windows that show on the desktop's X display."""
    from Xlib import X
    x11 = desktop.x
    pid_atom = x11.intern_atom("_NET_WM_PID")
    found = []
    for window in x11.screen().root.query_tree().children:
        owner = window.get_full_property(pid_atom, X.AnyPropertyType)
        if (owner and owner.value[0] == pid
                and window.get_attributes().map_state == X.IsViewable):
            found.append(window)
    return found


class Puzzle:
    """One running program, seen through its accessible tree."""

    def __init__(self, desktop, process, scale):
        self.desktop = desktop
        self.process = process
        self.scale = scale
        self.window = wait_until(self._find_window, "the puzzle's window on the accessibility bus")
        # The window holds the task's label and the group it names, which
        # holds the boxes and the read-out.
        children = list(self.window)
        self.label = self._one(children, pyatspi().ROLE_LABEL, "the window", "task's label")
        self.group = self._one(children, pyatspi().ROLE_PANEL, "the window", "group")
        controls = list(self.group)
        self.readout = self._one(controls, pyatspi().ROLE_TEXT, "the group", "read-out")
        self.boxes = [c for c in controls if c.getRole() == pyatspi().ROLE_CHECK_BOX]

    @staticmethod
    def _one(children, role, where, what):
        """The first of the children in that role; a program that has none
        fails the test saying what it has instead."""
        found = [c for c in children if c.getRole() == role]
        if not found:
            roles = ", ".join(c.getRoleName() for c in children) or "nothing"
            raise AssertionError(f"{where} holds no {what}, only: {roles}")
        return found[0]

    def end(self):
        """Closes the program, as a test that started it for itself ends."""
        self.process.terminate()
        self.process.wait(timeout=WAIT_SECONDS)

    def wait_until_active(self):
        wait_until(lambda: self.has_state(self.window, pyatspi().STATE_ACTIVE) or self._activate(),
                   "the window to become active")

    def _find_window(self):
        for app in pyatspi().Registry.getDesktop(0):
            if app is None:
                continue
            try:
                if app.get_process_id() != self.process.pid:
                    continue
                windows = [w for w in app if w.name == TITLE]
            except Exception:  # an application going away mid-query
                continue
            if windows and windows[0].getState().contains(pyatspi().STATE_SHOWING):
                return windows[0]
        if self.process.poll() is not None:
            raise AssertionError(f"the program ended with status {self.process.returncode}")
        return None

    def _activate(self):
        # With no window manager, the first click gives the window the focus.
        self.click_at(self.extents(self.window)[0] + 1, self.extents(self.window)[1] + 1)
        return False

    # --- reading, as a screen reader does ---------------------------------

    @staticmethod
    def extents(accessible):
        box = accessible.queryComponent().getExtents(pyatspi().DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def relative_extents(self, accessible):
        x, y, width, height = self.extents(accessible)
        left, top, _, _ = self.extents(self.window)
        return x - left, y - top, width, height

    @staticmethod
    def text_of(accessible):
        return accessible.queryText().getText(0, -1)

    @staticmethod
    def has_state(accessible, state):
        return accessible.getState().contains(state)

    def readout_text(self):
        return self.text_of(self.readout)

    def is_ticked(self, box):
        return self.has_state(box, pyatspi().STATE_CHECKED)

    def focused(self):
        for child in self.group:
            if self.has_state(child, pyatspi().STATE_FOCUSED):
                return child
        return None

    def target(self):
        match = re.search(r"(\d{10})\.$", self.label.name)
        assert match, f"no ten-digit target at the end of {self.label.name!r}"
        return int(match.group(1))

    def box_at(self, row, column):
        name = BOX_NAME.format(row=row, column=column)
        return next(b for b in self.boxes if b.name == name)

    # --- acting, as a player does ----------------------------------------

    def click_at(self, x, y, button=1):
        """Clicks at a point given in logical pixels on the screen."""
        self.desktop.click(round(x * self.scale), round(y * self.scale), button)

    def click(self, accessible):
        x, y, width, height = self.extents(accessible)
        self.click_at(x + width / 2, y + height / 2)

    def press(self, key_name, shift=False):
        self.desktop.press(key_name, shift)

    def type(self, text):
        for char in text:
            self.press(char)

    def toggle_and_wait(self, box, press_space=False):
        """Flips one box by a click (or the space bar) and waits for it to show."""
        was_ticked = self.is_ticked(box)
        if press_space:
            self.press("space")
        else:
            self.click(box)
        wait_until(lambda: self.is_ticked(box) != was_ticked, f"{box.name} to flip")

    def untick_all(self):
        """Leaves no box ticked, as a test cleans up after itself."""
        for box in self.boxes:
            if self.is_ticked(box):
                self.toggle_and_wait(box)
        self.wait_for_readout("")

    def discover_values(self):
        """Ticks each box alone, as a player finds out what it is worth, and
        returns every box's value as the read-out shows it."""
        values = {}
        for box in self.boxes:
            self.toggle_and_wait(box)
            values[box] = int(wait_until(self.readout_text, f"a value for {box.name}"))
            self.toggle_and_wait(box)
            self.wait_for_readout("")
        return values

    def wait_for_readout(self, expected):
        try:
            wait_until(lambda: self.readout_text() == expected,
                       f"the read-out to show {expected!r}")
        except AssertionError as error:
            raise AssertionError(f"{error}; it shows {self.readout_text()!r}") from None

    def request_close(self):
        """Asks the window to close as a window manager's close button does."""
        from Xlib import X, protocol
        x11 = self.desktop.x
        protocols = x11.intern_atom("WM_PROTOCOLS")
        delete = x11.intern_atom("WM_DELETE_WINDOW")
        for window in self.top_level_x_windows():
            event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                                 data=(32, [delete, X.CurrentTime, 0, 0, 0]))
            window.send_event(event, event_mask=X.NoEventMask)
        x11.sync()

    def top_level_x_windows(self):
        found = x_windows_of(self.desktop, self.process.pid)
        assert found, "the window is not on the X display"
        return found

    def settled_screenshot(self, accessible):
        """A screenshot once the control shows all it was told to and has
        stopped changing, as a style's animation (Adwaita fades its ticks in)
        ends. The program first answers the bus once more: it draws what it
        was told before that as it goes back to its event loop. Then two
        shots taken a few frames apart must be alike."""
        accessible.getState()
        shots = [self.screenshot(accessible)]

        def alike():
            time.sleep(ANIMATION_FRAME_SECONDS * 3)
            shots.append(self.screenshot(accessible))
            return shots[-1] == shots[-2]
        wait_until(alike, "the window to stop changing")
        return shots[-1]

    def screenshot(self, accessible):
        """The pixels of a control as an RGB image, in device pixels."""
        return self.desktop.grab(*(round(v * self.scale) for v in self.extents(accessible)))


class DesktopTestCase(unittest.TestCase):
    """Tests that share one desktop, and one running puzzle unless told not to."""

    launch_puzzle = True
    desktop = None
    puzzle = None

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop().__enter__()
        cls.addClassCleanup(cls.desktop.close)
        if cls.launch_puzzle:
            cls.puzzle = launch(cls.desktop)


def run(test_module):
    """Runs a test module's tests on one shared desktop."""
    if shutil.which(PROGRAM) is None and not os.path.exists(PROGRAM):
        print(f"cannot find the program {PROGRAM}", file=sys.stderr)
        sys.exit(1)
    # warnings=False keeps the filters above instead of unittest's defaults.
    program = unittest.main(module=test_module, exit=False, verbosity=2, warnings=False)
    result = program.result
    if not result.wasSuccessful():
        sys.exit(1)
    # Nothing run but skipped: CTest reports the test skipped on this status.
    sys.exit(SKIPPED_STATUS if result.skipped and result.testsRun <= len(result.skipped) else 0)
