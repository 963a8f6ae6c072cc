"""Plays the puzzle by ear with the real Orca screen reader, and checks what
Orca speaks: the window and task on focus, each box's place, role and state,
and the new sum after every tick, while the focus stays on the box.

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

import harness

LANGUAGE = os.environ.get("ORCA_LANG", "C.UTF-8")
# Orca's words for what it adds to the program's own texts, by language.
WORDS = {
    "C.UTF-8": dict(check_box="check box", checked="checked", not_checked="not checked",
                    notification="notification"),
    "ru_RU.UTF-8": dict(check_box="кнопка-флажок", checked="отмечено", not_checked="не отмечено",
                        notification="уведомление"),
}[LANGUAGE]
NOTHING_TICKED = "ни один флажок не отмечен"
SPEECH_SECONDS = 15
SETTLE_SECONDS = 1


class Orca:
    """Orca and its speech server, started on a desktop."""

    def __init__(self, desktop, work):
        # Orca runs once per user: it will not start beside another.
        others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                                stdout=subprocess.PIPE, text=True, check=False).stdout.split()
        if others:
            raise AssertionError(f"Orca is already running for this user (process {others[0]})")
        home = os.path.join(work, "home")
        speechd = os.path.join(work, "speechd")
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
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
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
        harness.wait_until(lambda: os.path.exists(socket), "speech-dispatcher's socket")
        desktop.spawn(["orca"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.said = []
        self._message = None
        self._read = 0
        self.heard = 0
        self.wait_for(lambda said: said, "Orca to start speaking")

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

    def wait_for(self, wanted, what):
        """Waits until something Orca speaks from now on satisfies wanted();
        returns all it spoke up to then."""
        def heard():
            said = self.speech()[self.heard:]
            for count in range(1, len(said) + 1):
                if wanted(" | ".join(said[:count])):
                    self.heard += count
                    return said[:count]
            return None
        try:
            return harness.wait_until(heard, what, timeout=SPEECH_SECONDS)
        except AssertionError:
            raise AssertionError(f"{what}; Orca spoke: {self.speech()[self.heard:]}") from None


class ScreenReader(harness.DesktopTestCase):
    launch_puzzle = False

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.orca = Orca(cls.desktop, cls.desktop.work)
        cls.puzzle = cls.desktop.launch()

    def hear(self, *parts, what):
        return self.orca.wait_for(lambda said: all(part in said for part in parts), what)

    def hear_once(self, *parts, what):
        """Hears the parts, and the last of them not again while Orca
        finishes what it says."""
        said = self.hear(*parts, what=what)
        after = self.said_while_settling()
        self.assertNotIn(parts[-1], " | ".join(after), f"{what}, said twice: {said + after}")
        return said

    def said_while_settling(self):
        """What Orca goes on to say while it finishes, left for later hearing."""
        time.sleep(SETTLE_SECONDS)
        return self.orca.speech()[self.orca.heard:]

    def focused_box(self):
        return harness.wait_until(self.puzzle.focused, "a focused box")

    def tick(self, box, expected_sum):
        self.puzzle.toggle_and_wait(box, press_space=True)
        self.puzzle.wait_for_readout(expected_sum)
        self.assertEqual(self.puzzle.focused(), box, "the focus left the box")

    def test_a_blind_player_hears_every_sum(self):
        target = str(self.puzzle.target())
        self.hear_once("Вельмарин", target, what="the title and the task with its target")
        # Focus starts on the first box: Orca tells its place, role and state.
        first = self.focused_box()
        self.hear(first.name, WORDS["check_box"], WORDS["not_checked"], what="the first box")

        self.tick(first, "1")
        self.hear_once(WORDS["notification"], "Сумма: 1", what="the sum after the first tick")

        self.puzzle.press("Tab")
        second = harness.wait_until(lambda: self.puzzle.focused() != first and self.puzzle.focused(),
                                    "the focus to move on")
        self.hear(second.name, WORDS["check_box"], WORDS["not_checked"], what="the next box")
        self.tick(second, "3")
        self.hear_once("Сумма: 3", what="the new sum after a second tick")
        self.tick(second, "1")
        self.hear_once("Сумма: 1", what="the sum again after unticking")

        self.puzzle.press("Tab", shift=True)
        self.hear(first.name, WORDS["checked"], what="the first box, ticked")
        self.tick(first, "")
        self.hear_once(f"Сумма: {NOTHING_TICKED}", what="that nothing is ticked any more")

        # Back from the first box, the focus wraps round to the read-out.
        self.tick(first, "1")
        self.hear_once("Сумма: 1", what="the sum once more")
        self.puzzle.press("Tab", shift=True)
        harness.wait_until(lambda: self.puzzle.focused() == self.puzzle.readout,
                           "the focus on the read-out")
        self.hear("Сумма", self.puzzle.readout_text(), what="the read-out's name and its text")

        # A sum of ten digits, from the last box: on the read-out Orca speaks
        # it whole, and never short of a digit.
        self.puzzle.press("Tab", shift=True)
        last = harness.wait_until(
            lambda: self.puzzle.focused() not in (None, self.puzzle.readout) and self.puzzle.focused(),
            "the focus on the last box")
        self.tick(last, "4294967297")
        self.hear_once("Сумма: 4294967297", what="the ten-digit sum")
        self.puzzle.press("Tab")
        harness.wait_until(lambda: self.puzzle.focused() == self.puzzle.readout,
                           "the focus on the read-out")
        said = self.hear("Сумма", "4294967297", what="the read-out with its whole sum")
        said += self.said_while_settling()
        self.assertEqual(set(re.findall(r"\d{4,}", " ".join(said))), {"4294967297"},
                         f"the read-out's sum spoken short: {said}")


if __name__ == "__main__":
    harness.run(__name__)
