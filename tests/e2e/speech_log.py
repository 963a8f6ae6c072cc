# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""What Orca sends to be spoken, and when, read from speech-dispatcher's
log as it is written.

At log level 5 speech-dispatcher logs every line a client sends it,
stamped `[Mon Jan  4 04:40:12 2027 : 1234]`: the date and the seconds of
a coarse clock, then the microseconds of a fine one. At the turn of a
second the coarse one can still show the second before, so a line's stamp
can read a whole second early. A line is read within milliseconds of its
writing, so the time it arrived tells which second it was written in.
"""

import html
import os
import re
import threading
import time

SENT = re.compile(r"^\[(.*) : (\d+)\] speechd:\s+\d+:DATA:\|(.*)$")
# What speech-dispatcher gives its speech module to say, and each piece of
# the module's sound it gives on to be played.
TO_MODULE = re.compile(r"^\[(.*) : (\d+)\] speechd:\s+Command sent to output module: "
                       r"\|<speak>(.*?)(?:</speak>\|.*)?$")
TO_SOUND = re.compile(r"^\[(.*) : (\d+)\] speechd:\s+speak_queue Sending \d+ samples to audio")
# How often the log is looked at for new lines.
TAIL_SECONDS = 0.005


# The most the coarse clock lags the fine one: a tick of the kernel's
# clock, 10 ms at the slowest.
COARSE_LAG = 0.02


def sent_at(stamp, micros, arrived):
    """When a line was written: a line stamped in the first moment of a
    second, whose next second has come by the time it arrived, was written
    in that next second."""
    logged = time.mktime(time.strptime(stamp, "%a %b %d %H:%M:%S %Y")) + micros / 1e6
    return logged + 1 if micros / 1e6 < COARSE_LAG and logged + 1 <= arrived else logged


class Messages:
    """The messages of a client's lines: each stands between SPEAK and a
    line holding a lone dot, without the markup that carries its index
    marks; each with the time its SPEAK was sent."""

    def __init__(self):
        self.said = []
        self.said_at = []
        # The language the client had set for each message, such as "ru",
        # or "" where it set none.
        self.said_in = []
        self._language = ""
        self._lines = None
        self._at = None
        # When the last line of the client's arrived.
        self.last_arrived = time.time()
        # What the speech module was given, each text with when its sound
        # began to be played, or None while none has been.
        self.played = []
        self.played_at = []

    def take(self, log_line, arrived):
        sent = SENT.search(log_line)
        if not sent:
            self._take_sound(log_line, arrived)
            return
        self.last_arrived = arrived
        stamp, micros, line = sent.groups()
        line = line.rstrip("\r")
        if self._lines is None:
            setting = re.fullmatch(r"SET\s+SELF\s+LANGUAGE\s+(\S+)", line, re.IGNORECASE)
            if setting:
                self._language = setting.group(1)
            elif line.upper() == "SPEAK":
                self._lines = []
                self._at = sent_at(stamp, int(micros), arrived)
        elif line == ".":
            text = " ".join(self._lines)
            self.said.append(html.unescape(re.sub(r"<[^>]*>", "", text)).strip())
            self.said_at.append(self._at)
            self.said_in.append(self._language)
            self._lines = None
        else:
            self._lines.append(line[1:] if line.startswith("..") else line)

    def _take_sound(self, log_line, arrived):
        """A text given to the speech module, or the first sound of the last
        one given: where the sound is played in real time, speech-dispatcher
        gives each piece on only as the one before has been played, so the
        first piece's time is when the text began to be heard."""
        given = TO_MODULE.search(log_line)
        if given:
            self.played.append(html.unescape(re.sub(r"<[^>]*>", "", given.group(3))).strip())
            self.played_at.append(None)
            return
        sound = TO_SOUND.search(log_line)
        if sound and self.played_at and self.played_at[-1] is None:
            stamp, micros = sound.groups()
            self.played_at[-1] = sent_at(stamp, int(micros), arrived)


class Tail:
    """A growing file's whole lines, each with the time it was read, read
    every few milliseconds from a thread of its own for as long as the
    program runs."""

    def __init__(self, path):
        self._path = path
        self._lock = threading.Lock()
        self._lines = []
        threading.Thread(target=self._follow, daemon=True).start()

    def _follow(self):
        read = 0
        while True:
            time.sleep(TAIL_SECONDS)
            if not os.path.exists(self._path):
                continue
            with open(self._path, "rb") as log:
                log.seek(read)
                new = log.read()
            complete = new.rfind(b"\n") + 1
            if not complete:
                continue
            arrived = time.time()
            read += complete
            lines = new[:complete].decode("utf-8", errors="replace").splitlines()
            with self._lock:
                self._lines.extend((line, arrived) for line in lines)

    def take(self):
        """The lines read since the last call, each with when it was read."""
        with self._lock:
            lines, self._lines = self._lines, []
        return lines
