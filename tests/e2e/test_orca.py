# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Wins a whole game by ear with the real Orca screen reader, and checks
everything Orca says after every key: the title and task once as the window
opens, each box's place and state as Tab reaches it, the new sum after each
tick, the read-out's sum once on the read-out, and the solving tick heard as
solved. Anything more, such as the task again or a number said twice, fails
as surely as anything missing.

Orca runs on the test's private desktop with a home of its own, so runs in
parallel do not meet, and speaks through a private speech-dispatcher with
espeak-ng whose sound goes nowhere. What Orca speaks is read from what it
sends to speech-dispatcher, as speech-dispatcher's own log records it: that
works alike for every Orca, whatever it logs itself. ORCA_LANG sets the
language of Orca's own words.
"""

import html
import os
import re
import subprocess
import time
import unittest

import player
from player import BOX_COUNT, TITLE
from private_desktop import wait_until

LANGUAGE = os.environ.get("ORCA_LANG", "C.UTF-8")
# Orca's own words, by language: its echo of each key, and what it adds to
# the program's texts.
WORDS = {
    "C.UTF-8": dict(greeting="Screen reader on", space="space", Tab="tab", shift="left shift",
                    dialog="dialog",
                    check_box="check box", checked="checked", not_checked="not checked",
                    notification="notification", read_only_text="read only text"),
    "ru_RU.UTF-8": dict(greeting="Чтение с экрана включено", space="пробел", Tab="табуляция",
                        shift="левый shift", dialog="диалог",
                        check_box="кнопка-флажок", checked="отмечено",
                        not_checked="не отмечено", notification="уведомление",
                        read_only_text="только для чтения текст"),
}[LANGUAGE]
SPEECH_SECONDS = 15
# How long Orca is given to say anything more once it has said all it should.
SETTLE_SECONDS = 1
# What Orca must have registered for before the window opens: the window's
# activation, the focus, the notifications, the boxes' ticks and the
# read-out's caret and selection.
EVENTS_HEARD = {"Window:Activate:", "Object:StateChanged:Focused", "Object:StateChanged:Showing",
                "Object:StateChanged:Checked", "Object:TextCaretMoved:",
                "Object:TextSelectionChanged:"}


def registered_events():
    """The kinds of event that clients of the accessibility bus, screen
    readers above all, have asked its registry for, such as
    "Window:Activate:"."""
    from gi.repository import Gio, GLib
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address, = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                 "GetAddress", None, GLib.VariantType("(s)"),
                                 Gio.DBusCallFlags.NONE, -1, None).unpack()
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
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


def spoken(said):
    """What a list of utterances says, as one line: Orca 43 speaks a
    notification's role and text in one utterance where later Orcas speak
    them in two, and ends some with a full stop."""
    return " ".join(utterance.strip().rstrip(".") for utterance in said)


class Orca:
    """Orca and its speech server, started on a desktop."""

    def __init__(self, desktop):
        home = os.path.join(desktop.work, "home")
        speechd = os.path.join(desktop.work, "speechd")
        for folder in (home, os.path.join(speechd, "log")):
            os.makedirs(folder)
        os.symlink("/etc/speech-dispatcher/modules", os.path.join(speechd, "modules"))
        # At log level 5 speech-dispatcher records every line a client sends it.
        with open(os.path.join(speechd, "speechd.conf"), "w", encoding="utf-8") as conf:
            conf.write(f'LogDir "{speechd}/log"\nLogLevel 5\nAudioOutputMethod "libao"\n'
                       'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                       "DefaultModule espeak-ng\n")
        self.log = os.path.join(speechd, "log", "speech-dispatcher.log")
        # libao's null driver: the voice is synthesised, and heard by nobody.
        with open(os.path.join(home, ".libao"), "w", encoding="utf-8") as libao:
            libao.write("default_driver=null\n")
        socket = os.path.join(speechd, "speechd.sock")
        env = dict(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"), LANG=LANGUAGE, LC_ALL=LANGUAGE,
                   SPEECHD_ADDRESS=f"unix_socket:{socket}")
        # SIGPIPE stays ignored, as it is here: speech-dispatcher 0.12 also
        # starts a module of its own that may die first, and writing to it
        # would otherwise end speech-dispatcher too.
        desktop.spawn(["speech-dispatcher", "--run-single", "--config-dir", speechd,
                       "--communication-method", "unix_socket", "--socket-path", socket,
                       "--timeout", "0", "--pid-file", os.path.join(speechd, "pid")],
                      env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                      restore_signals=False)
        wait_until(lambda: os.path.exists(socket), "speech-dispatcher's socket")
        self._process = desktop.spawn(["orca"], env=env, stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, text=True)
        self.said = []
        self._message = None
        self._read = 0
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
        wait_until(listening, "Orca to listen for the window's events",
                   timeout=SPEECH_SECONDS)

    def speech(self):
        """Everything Orca has sent to be spoken so far, one entry a message,
        without the markup that carries its index marks."""
        if os.path.exists(self.log):
            with open(self.log, "rb") as log:
                log.seek(self._read)
                new = log.read()
            complete = new.rfind(b"\n") + 1
            self._read += complete
            for line in new[:complete].decode("utf-8", errors="replace").splitlines():
                self._take(line)
        return self.said

    def _take(self, log_line):
        # Each line a client sent; a message's lines stand between SPEAK
        # and a line holding a lone dot.
        sent = re.search(r"speechd:\s+\d+:DATA:\|(.*)$", log_line)
        if not sent:
            return
        line = sent.group(1).rstrip("\r")
        if self._message is None:
            if line.upper() == "SPEAK":
                self._message = []
        elif line == ".":
            text = " ".join(self._message)
            self.said.append(html.unescape(re.sub(r"<[^>]*>", "", text)).strip())
            self._message = None
        else:
            self._message.append(line[1:] if line.startswith("..") else line)

    def skip_what_was_said(self):
        self.heard = len(self.speech())

    def hear(self, expected, what):
        """Waits until Orca has said the expected utterances, gives it time
        to say more, and returns all it said since it was last heard."""
        def said_enough():
            said = self.speech()[self.heard:]
            return said if len(spoken(said)) >= len(spoken(expected)) else None
        try:
            wait_until(said_enough, what, timeout=SPEECH_SECONDS)
        except AssertionError:
            pass  # what it did say shows in the comparison
        time.sleep(SETTLE_SECONDS)
        said = self.speech()[self.heard:]
        self.heard += len(said)
        return said


class ScreenReader(player.DesktopTestCase):
    launch_puzzle = False

    @classmethod
    def setUpClass(cls):
        # Orca runs once per user: one already running is the user's own,
        # and is left alone.
        running = other_orcas()
        if running:
            raise unittest.SkipTest(f"Orca is already running for this user (process "
                                    f"{running[0]}), and runs only once per user")
        super().setUpClass()
        cls.orca = Orca(cls.desktop)
        # Its greeting may come before it listens or after; it is not the
        # game's.
        wait_until(lambda: WORDS["greeting"] in spoken(cls.orca.speech()),
                   "Orca's greeting", timeout=SPEECH_SECONDS)
        cls.orca.skip_what_was_said()
        cls.puzzle = player.launch(cls.desktop)

    def assert_heard(self, expected, what):
        """Checks that Orca says exactly the expected utterances, and then
        nothing more."""
        said = self.orca.hear(expected, what)
        self.assertEqual(spoken(said), spoken(expected), f"{what}: Orca said {said}")

    def press_and_hear(self, key, expected, shift=False, what=""):
        """Presses a key, and checks that Orca says the echo of the key and
        exactly the expected utterances after it."""
        self.puzzle.press(key, shift=shift)
        self.assert_heard([WORDS["shift"] if shift else WORDS[key]] + expected, what)

    @staticmethod
    def box_heard(box, ticked):
        state = WORDS["checked"] if ticked else WORDS["not_checked"]
        return f"{box.name} {WORDS['check_box']} {state}"

    def test_a_blind_player_wins_a_whole_game_by_ear(self):
        target = self.puzzle.target()
        solved = f"Сумма: {target}, задача решена"
        readout = f"Сумма {WORDS['read_only_text']}"
        first = wait_until(self.puzzle.focused, "a focused box")
        # The window's role word follows its title on Orca 43 and 48, not
        # on Orca 51.
        expected = [f"{TITLE} {self.puzzle.label.name}", self.box_heard(first, ticked=False)]
        said = self.orca.hear(expected, "the window opening")
        role_word = f"{TITLE} {WORDS['dialog']} "
        self.assertEqual(spoken(said).replace(role_word, f"{TITLE} ", 1), spoken(expected),
                         f"the window opening: Orca said {said}")

        # The focus walks the boxes in the order of their values, 1, 2, 4, ...:
        # the player ticks those of the target, and hears each new sum.
        total = 0
        box = first
        for place in range(BOX_COUNT):
            if target >> place & 1:
                total += 1 << place
                sum_heard = solved if total == target else f"Сумма: {total}"
                self.press_and_hear("space", [WORDS["checked"],
                                              f"{WORDS['notification']} {sum_heard}"],
                                    what=f"the tick of {box.name}")
                self.puzzle.wait_for_readout(str(total))
            if place < BOX_COUNT - 1:
                self.puzzle.press("Tab")
                box = wait_until(lambda: self.puzzle.focused() not in (None, box)
                                 and self.puzzle.focused(), "the focus on the next box")
                self.assert_heard([WORDS["Tab"], self.box_heard(box, ticked=False)],
                                  f"Tab to {box.name}")

        # Past the last box, the read-out: its name and the sum, once; and
        # leaving it, only the next box.
        self.press_and_hear("Tab", [readout, str(target)], what="Tab to the read-out")
        self.press_and_hear("Tab", [self.box_heard(first, ticked=True)],
                            what="Tab to the first box")

        # An untick away from the target is a plain sum again; ticking it
        # back solves the task again.
        self.press_and_hear("space", [WORDS["not_checked"],
                                      f"{WORDS['notification']} Сумма: {target - 1}"],
                            what="the untick of the first box")
        self.press_and_hear("space", [WORDS["checked"], f"{WORDS['notification']} {solved}"],
                            what="the first box ticked again")
        self.press_and_hear("Tab", [readout, str(target)], shift=True,
                            what="Shift+Tab back to the read-out")


if __name__ == "__main__":
    player.run(__name__)
