# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""A private desktop for a test: an X server (Xvfb) with its own D-Bus session
and accessibility bus, the processes started on it, and its keyboard and
screen as XTEST and the X server give them. It knows nothing of the puzzle.

Each test process uses one Desktop: the AT-SPI bindings attach to the bus
that is current when they are first imported.
"""

import ctypes
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import warnings

WAIT_SECONDS = 10
# How long a hand holds a key it presses together with others.
KEY_HOLD_SECONDS = 0.1


def pyatspi():
    """The AT-SPI bindings. They attach to the bus that is current when they
    are first imported, so the first call comes once a desktop has started."""
    import pyatspi as bindings
    return bindings


# The bindings call libatspi entry points that it marks as deprecated.
warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
warnings.filterwarnings("ignore", category=ImportWarning)


def window_of(pid):
    """The showing window of a process on the accessibility bus, if it has one."""
    for app in pyatspi().Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                for window in app:
                    if window.getState().contains(pyatspi().STATE_SHOWING):
                        return window
        except Exception:  # an application going away mid-query
            continue
    return None


def controls(window):
    """A window's controls: a bare window holds them itself, the puzzle in a
    group."""
    for child in window:
        if child.getRole() == pyatspi().ROLE_PANEL:
            yield from child
        else:
            yield child


def wait_until(condition, what, timeout=WAIT_SECONDS):
    """Polls until condition() is true; its last value is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.02)


def accessibility_bus_address():
    """The address of the current desktop's accessibility bus."""
    from gi.repository import Gio, GLib
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address, = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                 "GetAddress", None, GLib.VariantType("(s)"),
                                 Gio.DBusCallFlags.NONE, -1, None).unpack()
    return address


def accessibility_bus():
    """A connection of this process's own to the current desktop's
    accessibility bus, for raw calls that the AT-SPI bindings would not
    send; the caller closes it."""
    from gi.repository import Gio
    return Gio.DBusConnection.new_for_address_sync(
        accessibility_bus_address(), Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


def squat_registry(address):
    """A connection to the accessibility bus at address that owns the name of
    the bus's registry, before the registry does, and never answers: with
    no main loop to dispatch them, libdbus leaves every call to it unread.
    The caller closes it."""
    import dbus
    connection = dbus.bus.BusConnection(address)
    name = "org.a11y.atspi.Registry"
    if connection.request_name(name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE) != 1:
        connection.close()
        raise AssertionError(f"{name} is owned already")
    return connection


def set_accessibility_status(**properties):
    """Sets the current desktop's accessibility status on its session bus,
    as a desktop or a screen reader does when the user turns one on:
    IsEnabled, which programs read to decide whether to join the
    accessibility bus (AT-SPI 2.62 has no ScreenReaderEnabled any more)."""
    from gi.repository import Gio, GLib
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for name, value in properties.items():
        session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                          "Set", GLib.Variant("(ssv)", ("org.a11y.Status", name,
                                                        GLib.Variant("b", value))),
                          None, Gio.DBusCallFlags.NONE, -1, None)


def end_with_this_process():
    """Runs in each child before it starts: should the test process die
    without cleaning up (a timeout's kill, say), the child is ended too."""
    pr_set_pdeathsig = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(pr_set_pdeathsig, signal.SIGTERM)


def wake_ups_by_thread(pid):
    """How many times each of a process's threads has been woken up so far."""
    woken = {}
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        thread = int(status.split("/")[-2])
        woken[thread] = 0
        with open(status, encoding="ascii") as lines:
            for line in lines:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    woken[thread] += int(line.split()[1])
    return woken


def wake_ups(pid):
    """How many times a process's threads have been woken up so far."""
    return sum(wake_ups_by_thread(pid).values())


def resident_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError(f"no resident size for process {pid}")


XVFB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "xvfb")


def start_xvfb(spawn=subprocess.Popen):
    """Starts a private virtual X display; returns the process and the
    display's name."""
    read_end, write_end = os.pipe()
    server = spawn([XVFB, str(write_end)], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        raise AssertionError("Xvfb did not start")
    return server, ":" + number


class Desktop:
    """A private X display with its own D-Bus session and accessibility bus,
    in a private folder; every process started on it ends with it."""

    def __init__(self):
        self._processes = []
        self._log = None
        self.x = None
        self._work = tempfile.mkdtemp(prefix="velmarin-e2e-")
        os.chmod(self._work, 0o700)
        self.display = None
        # What every process on the desktop is started with, over this
        # process's own environment; None removes a variable.
        self.environment = {}
        self._own_environment = {}
        self._added_keys = {}

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    @property
    def work(self):
        """A private folder that lives as long as the desktop."""
        return self._work

    def spawn(self, argv, env=None, **kwargs):
        """Starts a process on the desktop, with the desktop's environment and
        the variables in env, that ends with the desktop."""
        settings = {**os.environ, **self.environment, **(env or {})}
        settings = {name: value for name, value in settings.items() if value is not None}
        # Every child leads its own process group, so that closing the
        # desktop also ends whatever the child started.
        process = subprocess.Popen(argv, start_new_session=True, env=settings,
                                   preexec_fn=end_with_this_process, **kwargs)
        self._processes.append(process)
        return process

    def _start(self):
        _, self.display = start_xvfb(self.spawn)

        # The session bus starts the accessibility bus, which keeps its socket
        # in XDG_RUNTIME_DIR: each desktop needs its own, or parallel tests
        # would meet on one bus.
        # The desktop's settings live and end with it: the accessibility
        # bus keeps its status in them (Orca turns it on), and would
        # otherwise write it into the user's own, for every later desktop.
        self.environment.update(DISPLAY=self.display, XDG_RUNTIME_DIR=self._work,
                                WAYLAND_DISPLAY=None, GSETTINGS_BACKEND="memory")
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = bus.stdout.readline().strip()
        bus.stdout.close()
        if not address:
            raise AssertionError("dbus-daemon did not start")
        self.environment["DBUS_SESSION_BUS_ADDRESS"] = address

        # This process's own AT-SPI bindings find their bus through its own
        # environment, the display's and the session bus's, as they are
        # first imported: those two are set here, and put back on closing.
        for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            self._own_environment[name] = os.environ.get(name)
            os.environ[name] = self.environment[name]
        pyatspi()

        from Xlib import display as xdisplay
        self.x = xdisplay.Display(self.display)
        if not self.x.has_extension("XTEST"):
            raise AssertionError("the X server lacks XTEST")

    def unpublish_accessibility_bus(self):
        """Takes away the X root window's AT_SPI_BUS property, where the
        accessibility bus publishes its address: Qt 6.11 on X takes it for
        accessibility turned on, whatever the desktop's status says, and
        without it the status alone decides."""
        self.x.screen().root.delete_property(self.x.intern_atom("AT_SPI_BUS"))
        self.x.sync()

    def focus_the_desktop(self):
        """Gives the keyboard focus to the screen's root window, where a
        window manager leaves it when no window has it. The X server starts
        with the focus on no window at all (PointerRoot), and a screen
        reader that grabs its keys on the focused window as it starts, as
        Orca 51 does, then has none of its grabs, and no Orca key."""
        from Xlib import X
        self.x.set_input_focus(self.x.screen().root, X.RevertToPointerRoot, X.CurrentTime)
        self.x.sync()

    def keycode(self, keysym):
        """The key that types a keysym. One the keyboard lacks, such as a dead
        key, is given a key that typed nothing: programs on the display learn
        of the change before any input that comes after it."""
        if keysym in self._added_keys or not keysym:
            return self._added_keys.get(keysym)
        code = self.x.keysym_to_keycode(keysym)
        if code:
            return code
        first = self.x.display.info.min_keycode
        mapping = self.x.get_keyboard_mapping(first, self.x.display.info.max_keycode - first + 1)
        spare = next(first + i for i, syms in enumerate(mapping)
                     if not any(syms) and first + i not in self._added_keys.values())
        self.x.change_keyboard_mapping(spare, [(keysym,) * len(mapping[0])])
        self.x.sync()
        self._added_keys[keysym] = spare
        return spare

    def log(self):
        """Where the desktop's programs write what they say, shown with a
        failing test's output."""
        if self._log is None:
            self._log = open(os.path.join(self._work, "program.log"), "ab")
        return self._log

    def close(self):
        if self.x is not None:
            self.x.close()
            self.x = None
        for process in reversed(self._processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in self._processes:
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        self._processes.clear()
        if self._log is not None:
            self._log.close()
            self._log = None
            # What the programs said shows with a failing test's output.
            with open(os.path.join(self._work, "program.log"), "rb") as log:
                said = log.read().decode(errors="replace").strip()
            if said:
                print(f"--- the programs' messages ---\n{said}", file=sys.stderr)
        shutil.rmtree(self._work, ignore_errors=True)
        for name, value in self._own_environment.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
        self._own_environment.clear()

    def press(self, key_name, shift=False):
        """Presses and releases a key, by its keysym's name, through XTEST."""
        from Xlib import X, XK
        from Xlib.ext import xtest
        XK.load_keysym_group("xkb")  # dead keys among them
        code = self.keycode(XK.string_to_keysym(key_name))
        assert code, f"no key for {key_name}"
        shift_code = self.x.keysym_to_keycode(XK.XK_Shift_L)
        if shift:
            xtest.fake_input(self.x, X.KeyPress, shift_code)
        xtest.fake_input(self.x, X.KeyPress, code)
        xtest.fake_input(self.x, X.KeyRelease, code)
        if shift:
            xtest.fake_input(self.x, X.KeyRelease, shift_code)
        self.x.sync()

    def chord(self, *key_names):
        """Presses keys together, by their keysyms' names, as Insert+KP_Enter:
        each pressed in turn, held as a hand holds them, and released in the
        reverse order. Held, because a screen reader may handle a key's press
        only after the events that came with it: Orca 51 takes a press whose
        release it has already seen as a new start, not as one more step of
        a command such as its flat review."""
        from Xlib import X, XK
        from Xlib.ext import xtest
        codes = [self.keycode(XK.string_to_keysym(name)) for name in key_names]
        assert all(codes), f"no key for one of {key_names}"
        for code in codes:
            xtest.fake_input(self.x, X.KeyPress, code)
        self.x.sync()
        time.sleep(KEY_HOLD_SECONDS)
        for code in reversed(codes):
            xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()

    def click(self, x, y, button=1):
        """Clicks at a point given in device pixels on the screen, through XTEST."""
        from Xlib import X
        from Xlib.ext import xtest
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.x, X.ButtonPress, button)
        xtest.fake_input(self.x, X.ButtonRelease, button)
        self.x.sync()

    def grab(self, x, y, width, height):
        """The screen's pixels in a rectangle of device pixels, as an RGB image."""
        from PIL import Image
        from Xlib import X
        image = self.x.screen().root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        return Image.frombytes("RGB", (width, height), image.data, "raw", "BGRX")
