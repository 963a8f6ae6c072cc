# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The real Orca screen reader on a test's private desktop, with a home of its
own, so runs in parallel do not meet, speaking through a private
speech-dispatcher with espeak-ng whose sound goes nowhere, and writing to a
braille display if it is given one. What Orca speaks is read from what it
sends to speech-dispatcher, as speech-dispatcher's own log records it: that
works alike for every Orca, whatever it logs itself. ORCA_LANG sets the
language of Orca's own words.
"""

import functools
import os
import re
import socket
import subprocess
import threading
import time
import unittest

import player
from speech_log import Messages, Tail
from private_desktop import accessibility_bus, set_accessibility_status, wait_until

LANGUAGE = os.environ.get("ORCA_LANG", "C.UTF-8")
# Orca's own words, by language: its echo of each key, and what it adds to
# the program's texts.
WORDS = {
    "C.UTF-8": dict(greeting="Screen reader on", space="space", Tab="tab", shift="left shift",
                    frame="frame", panel="panel",
                    check_box="check box", checked="checked", not_checked="not checked",
                    read_only_text="read only text"),
    "ru_RU.UTF-8": dict(greeting="Чтение с экрана включено", space="пробел", Tab="табуляция",
                        shift="левый shift", frame="рамка", panel="панель",
                        check_box="кнопка-флажок", checked="отмечено",
                        not_checked="не отмечено", read_only_text="только для чтения текст"),
}[LANGUAGE]
SPEECH_SECONDS = 15
# Once Orca has said all it should, it has said all it will when nothing
# more has come for this long; it is given this long at most.
QUIET_SECONDS = 0.5
SETTLE_SECONDS = 3
# What Orca must have registered for before the window opens: the window's
# activation, the focus, the notifications and descriptions that tell the
# sums, the boxes' ticks and the read-out's caret and selection.
EVENTS_HEARD = {"Window:Activate:", "Object:StateChanged:Focused", "Object:StateChanged:Showing",
                "Object:StateChanged:Checked", "Object:TextCaretMoved:",
                "Object:TextSelectionChanged:", "Object:PropertyChange:AccessibleDescription"}


def registered_events():
    """The kinds of event that clients of the accessibility bus, screen
    readers above all, have asked its registry for, such as
    "Window:Activate:"."""
    from gi.repository import Gio, GLib
    bus = accessibility_bus()
    try:
        events, = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                "org.a11y.atspi.Registry", "GetRegisteredEvents", None,
                                GLib.VariantType("(a(ss))"), Gio.DBusCallFlags.NONE, -1,
                                None).unpack()
    finally:
        bus.close_sync(None)
    return {event for _, event in events}


def other_orcas():
    """Orcas already running as this user, anywhere this user can see: Orca
    itself refuses to start beside any of them."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           stdout=subprocess.PIPE, text=True, check=False).stdout.split()
    return [int(pid) for pid in found]


@functools.cache
def orca_version():
    """The major version of the Orca installed, such as 48."""
    said = subprocess.run(["orca", "--version"], stdout=subprocess.PIPE, text=True,
                          check=True).stdout
    return int(re.search(r"\d+", said).group())


def window_heard():
    """What Orca says of the window as it opens: its title, and its role
    after it where Orca says that (Orca 51 does not)."""
    return player.TITLE if orca_version() >= 51 else f"{player.TITLE} {WORDS['frame']}"


def spoken(said):
    """What a list of utterances says, as one line, whichever utterances
    the Orca in use splits it into: it ends some with a full stop."""
    return " ".join(utterance.strip().rstrip(".") for utterance in said)


def skip_beside_another_orca():
    """Orca runs once per user: beside one already running, the user's own,
    a test is skipped and it is left alone."""
    running = other_orcas()
    if running:
        raise unittest.SkipTest(f"Orca is already running for this user (process "
                                f"{running[0]}), and runs only once per user")


def start_orca(desktop, braille=None):
    """Starts Orca on the desktop as a desktop starts its screen reader:
    accessibility is turned on on the session bus (Orca does it too), so
    that a program started then, with nothing forced, finds it on. Returns
    Orca once it has greeted, its greeting heard."""
    set_accessibility_status(IsEnabled=True)
    desktop.focus_the_desktop()
    orca = Orca(desktop, braille=braille)
    # Its greeting may come before it listens or after; it is not the game's.
    wait_until(lambda: WORDS["greeting"] in spoken(orca.speech()),
               "Orca's greeting", timeout=SPEECH_SECONDS)
    orca.skip_what_was_said()
    return orca


def set_orca_setting(module, name, value):
    """Sets one of Orca's settings through the remote-control service that
    Orca 51 offers on the current desktop's session bus, once it
    is there: `module` is the part of Orca that holds it ("SpeechManager"),
    `name` its property, and `value` a GLib.Variant."""
    from gi.repository import Gio, GLib
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def set_it():
        try:
            session.call_sync("org.gnome.Orca1.Service", f"/org/gnome/Orca1/Service/{module}",
                              "org.freedesktop.DBus.Properties", "Set",
                              GLib.Variant("(ssv)", (f"org.gnome.Orca1.{module}", name, value)),
                              None, Gio.DBusCallFlags.NONE, -1, None)
        except GLib.Error:  # not there yet
            return False
        return True
    wait_until(set_it, f"Orca's {module} to take {name}", timeout=SPEECH_SECONDS)


def start_sound_server(desktop):
    """Starts PulseAudio on the desktop with one sink, a null one: it takes
    its sound at the pace it would be heard, and plays it nowhere. Returns
    the path of its socket."""
    folder = os.path.join(desktop.work, "pulse")
    os.makedirs(folder)
    socket_path = os.path.join(folder, "native")
    desktop.spawn(["pulseaudio", "--daemonize=no", "--no-cpu-limit", "-n", "--exit-idle-time=-1",
                   "--use-pid-file=no", "-L", "module-null-sink sink_name=nowhere",
                   "-L", f"module-native-protocol-unix socket={socket_path} auth-anonymous=1"],
                  env=dict(HOME=folder, XDG_RUNTIME_DIR=folder, XDG_CONFIG_HOME=folder),
                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_until(lambda: os.path.exists(socket_path), "PulseAudio's socket")
    return socket_path


class Orca:
    """Orca and its speech server, started on a desktop. With `played`,
    the speech is played in real time into a sound server of its own whose
    sound goes nowhere, so that the log tells when each text is heard
    (`Messages.played_at`); without, it is made and dropped at once."""

    def __init__(self, desktop, braille=None, played=False):
        home = os.path.join(desktop.work, "home")
        speechd = os.path.join(desktop.work, "speechd")
        for folder in (home, os.path.join(speechd, "log")):
            os.makedirs(folder)
        os.symlink("/etc/speech-dispatcher/modules", os.path.join(speechd, "modules"))
        env = {}
        if played:
            env["PULSE_SERVER"] = f"unix:{start_sound_server(desktop)}"
        # At log level 5 speech-dispatcher records every line a client sends it,
        # and every piece of sound it plays.
        with open(os.path.join(speechd, "speechd.conf"), "w", encoding="utf-8") as conf:
            output = "pulse" if played else "libao"
            conf.write(f'LogDir "{speechd}/log"\nLogLevel 5\nAudioOutputMethod "{output}"\n'
                       'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                       "DefaultModule espeak-ng\n")
        self.log = os.path.join(speechd, "log", "speech-dispatcher.log")
        # libao's null driver: the voice is synthesised, and heard by nobody.
        with open(os.path.join(home, ".libao"), "w", encoding="utf-8") as libao:
            libao.write("default_driver=null\n")
        speech_socket = os.path.join(speechd, "speechd.sock")
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"), LANG=LANGUAGE, LC_ALL=LANGUAGE,
                   SPEECHD_ADDRESS=f"unix_socket:{speech_socket}")
        args = []
        if braille:
            env.update(BRLAPI_HOST=braille.host, BRLAPI_AUTH="none")
            args = ["--enable", "braille"]
        # SIGPIPE stays ignored, as it is here: speech-dispatcher 0.12 also
        # starts a module of its own that may die first, and writing to it
        # would otherwise end speech-dispatcher too.
        desktop.spawn(["speech-dispatcher", "--run-single", "--config-dir", speechd,
                       "--communication-method", "unix_socket", "--socket-path", speech_socket,
                       "--timeout", "0", "--pid-file", os.path.join(speechd, "pid")],
                      env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                      restore_signals=False)
        wait_until(lambda: os.path.exists(speech_socket), "speech-dispatcher's socket")
        self._process = desktop.spawn(["orca", *args], env=env, stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, text=True)
        self._log = Tail(self.log)
        self._messages = Messages()
        # What was said, each message with when speech-dispatcher was sent it,
        # in seconds since the epoch.
        self.said = self._messages.said
        self.said_at = self._messages.said_at
        self.said_in = self._messages.said_in
        self.played = self._messages.played
        self.played_at = self._messages.played_at
        self.heard = 0
        self._wait_until_listening(desktop)

    def _wait_until_listening(self, desktop):
        """Waits until Orca has registered for every event the game needs.
        Orca speaks its first words before that, so they tell nothing."""
        def listening():
            if self._process.poll() is not None:
                said = self._process.stdout.read().strip()
                if other_orcas():  # one started beside this test, after its check
                    raise unittest.SkipTest(f"another Orca started as this test began: {said}")
                raise AssertionError(f"Orca ended with status {self._process.returncode}: {said}")
            return EVENTS_HEARD <= registered_events()
        try:
            wait_until(listening, "Orca to listen for the window's events",
                       timeout=SPEECH_SECONDS)
        except AssertionError as timeout:
            missing = EVENTS_HEARD - registered_events()
            raise AssertionError(f"{timeout}: none for {sorted(missing)}, "
                                 f"of {sorted(registered_events())}") from None

    def speech(self):
        """Everything Orca has sent to be spoken so far, one entry a message,
        without the markup that carries its index marks."""
        for line, arrived in self._log.take():
            self._messages.take(line, arrived)
        return self.said

    def skip_what_was_said(self):
        self.heard = len(self.speech())

    def hear(self, expected, what):
        """Waits until Orca has said the expected utterances, gives it time
        to say more, and returns all it said since it was last heard."""
        start = time.time()

        def said_enough():
            return len(spoken(self.speech()[self.heard:])) >= len(spoken(expected))
        try:
            wait_until(said_enough, what, timeout=SPEECH_SECONDS)
        except AssertionError:
            pass  # what it did say shows in the comparison
        try:
            wait_until(lambda: self.speech() is not None and time.time() - max(
                self._messages.last_arrived, start) >= QUIET_SECONDS,
                "speech to be quiet", timeout=SETTLE_SECONDS)
        except AssertionError:
            pass  # all it said in that time shows in the comparison
        said = self.speech()[self.heard:]
        self.heard += len(said)
        return said


class ScreenReaderTestCase(player.DesktopTestCase):
    """Tests with Orca on their desktop, and the puzzle opened once Orca
    listens; with `braille` set, Orca writes to a braille display as well.
    Orca runs once per user: beside one already running, the user's own,
    the tests are skipped and it is left alone."""

    launch_puzzle = False
    braille = False
    display = None
    orca = None

    @classmethod
    def setUpClass(cls):
        skip_beside_another_orca()
        super().setUpClass()
        if cls.braille:
            cls.display = BrailleDisplay(cls.desktop)
        cls.orca = start_orca(cls.desktop, braille=cls.display)
        cls.set_up_orca()
        cls.puzzle = player.launch(cls.desktop, forced=False)

    @classmethod
    def set_up_orca(cls):
        """Changes Orca's settings before the puzzle opens; by default none."""


class BrailleDisplay:
    """A braille display of 40 cells, as brltty's virtual driver shows it: a
    socket server of the test's own that brltty connects to and sends each
    line it shows, and brltty itself, with its own BrlAPI socket, PID file
    and folders, for a screen reader to write to."""

    CELLS = 40

    def __init__(self, desktop):
        folder = os.path.join(desktop.work, "brltty")
        for name in ("writable", "updatable"):
            os.makedirs(os.path.join(folder, name))
        path = os.path.join(folder, "display.sock")
        self._server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._server.bind(path)
        self._server.listen(1)
        self._connection = None
        self._lock = threading.Lock()
        self._lines = []
        threading.Thread(target=self._serve, daemon=True).start()
        # A local BrlAPI socket is known by a number of its own.
        self.host = f":{1000 + os.getpid() % 30000}"
        desktop.spawn(["brltty", "--no-daemon", "--quiet", "--standard-error",
                       "--braille-driver=vr", f"--braille-device=client:{path}",
                       "--screen-driver=no", "--speech-driver=no", "--text-table=ru",
                       f"--api-parameters=auth=none,host={self.host}",
                       f"--pid-file={folder}/brltty.pid",
                       f"--writable-directory={folder}/writable",
                       f"--updatable-directory={folder}/updatable",
                       "--configuration-file=/dev/null",
                       f"--preferences-file={folder}/brltty.prefs", "--log-level=warning"],
                      stdout=subprocess.DEVNULL, stderr=desktop.log())
        wait_until(self._api_answers, "brltty's BrlAPI")

    def _serve(self):
        self._connection, _ = self._server.accept()
        self._connection.sendall(f"Cells {self.CELLS}\n".encode())
        with self._connection.makefile("rb") as lines:
            for line in lines:
                shown = re.match(rb'Visual "(.*)"', line)
                if shown:
                    text = shown.group(1).decode("utf-8", errors="replace").rstrip()
                    with self._lock:
                        self._lines.append((time.monotonic(), text))

    def _api_answers(self):
        import brlapi
        try:
            brlapi.Connection(self.host.encode(), b"none").closeConnection()
        except brlapi.ConnectionError:
            return False
        return self._connection is not None

    def lines(self):
        """Every line shown so far, as (monotonic seconds, text)."""
        with self._lock:
            return list(self._lines)

    def route(self, cell):
        """Presses the routing key over a cell, counted from 1."""
        self._connection.sendall(f"Route {cell}\n".encode())
