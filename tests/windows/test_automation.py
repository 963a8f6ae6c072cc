# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The window as Windows screen readers have it through UI Automation, under
Wine 10 on a virtual display.

A client of UI Automation (`automation`, a small Windows program of the
tests') reads the window's elements, their control types, names and places,
and hears the focus move and the read-out's text change as a game is played
by keys. Wine does not yet pass notification events on to its clients, nor
the states and patterns of elements (checked, read-only): what the program
raises for each tick is read from Wine's trace of the program's calls into
UI Automation, where each tick is the box's new toggle state and then one
notification with the sum.
"""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from player import (BOX_COUNT, BOX_NAME, COLUMNS, EMPTY_READOUT_NAME, ROWS, TASK_LEAD,  # noqa: E402
                    TITLE)
from private_desktop import wait_until  # noqa: E402
from wine_desktop import (BOX_SIDE, CELLS_LEFT, CELLS_TOP, PITCH, READOUT, TASK_TEXT,  # noqa: E402
                          WAIT_SECONDS, WINE, Windows)

ZIP = os.environ["VELMARIN_ZIP"]
PROBE = os.environ["VELMARIN_PROBE"]
AUTOMATION = os.environ["VELMARIN_AUTOMATION"]
# UI Automation's ids, as Wine's trace gives them.
TOGGLE_STATE = 30086
NOTIFICATION_KIND_OTHER, NOTIFICATION_PROCESSING_ALL = 4, 2
# Wine writes a call's wide strings with each character past ASCII as \XXXX.
WIDE = r'L"((?:[^"\\]|\\.)*)"'
NOTIFIED = re.compile(r"UiaRaiseNotificationEvent \(\w+, (\d+), (\d+), " + WIDE + ", " + WIDE)
TOGGLED = re.compile(r"UiaRaiseAutomationPropertyChangedEvent \(\w+, " + str(TOGGLE_STATE) + ",")


def wide(text):
    return re.sub(r"\\([0-9a-f]{4})|\\(.)",
                  lambda m: chr(int(m.group(1), 16)) if m.group(1) else m.group(2), text)


def wine_major():
    version = subprocess.run([WINE, "--version"], capture_output=True, text=True,
                             check=False).stdout
    match = re.match(r"wine-(\d+)", version)
    return int(match.group(1)) if match else 0


@unittest.skipIf(wine_major() < 10, "Wine before 10 has no UI Automation clients' interface")
class Automation(unittest.TestCase):
    """One run of the program, from its file alone; the steps go in order."""

    @classmethod
    def setUpClass(cls):
        cls.windows = Windows()
        cls.addClassCleanup(cls.windows.close)
        program = cls.windows.program_alone(ZIP, "program")
        # Wine's account of the program's calls into UI Automation: each
        # one it does not pass on is a "fixme" line.
        cls.trace = os.path.join(cls.windows.work, "trace")
        with open(cls.trace, "wb") as trace:
            cls.windows.spawn([WINE, program],
                              env={**cls.windows.environment,
                                   "WINEDEBUG": "-all,fixme+uiautomation"},
                              stdout=subprocess.DEVNULL, stderr=trace)

        def probed():
            result = cls.windows.run([WINE, PROBE], check=False)
            return result.stdout.decode() if result.returncode == 0 else None
        try:
            shown = wait_until(probed, "the window", WAIT_SECONDS)
        except AssertionError:
            with open(cls.trace, encoding="utf-8", errors="replace") as trace:
                raise AssertionError(f"no window; the program said {trace.read()[-2000:]}")
        lines = dict(line.split(" ", 1) for line in shown.splitlines())
        cls.client = tuple(int(v) for v in lines["client"].split())
        # A click on the task text makes it the active window, and ticks nothing.
        left, top = cls.client[:2]
        cls.windows.click_at(left + TASK_TEXT[0] + 2, top + TASK_TEXT[1] + 2)

    def relative(self, element):
        left, top = self.client[:2]
        x, y, width, height = element["box"]
        return x - left, y - top, width, height

    def elements(self):
        """The window's elements, as a screen reader walks them."""
        def walked():
            result = self.windows.run([WINE, AUTOMATION, "tree"], check=False)
            return result.stdout.decode("utf-8") if result.returncode == 0 else None
        found = []
        for line in wait_until(walked, "the window's elements", WAIT_SECONDS).splitlines():
            _, depth, kind, left, top, width, height, identifier, name = line.split(" ", 8)
            found.append(dict(depth=int(depth), type=kind, name=name, id=identifier,
                              box=(int(left), int(top), int(width), int(height))))
        return found

    def calls(self):
        """The program's calls into UI Automation since it started, in
        order: ("toggled",) for a box's new toggle state, ("notified", KIND,
        PROCESSING, TEXT, ACTIVITY) for a notification."""
        with open(self.trace, encoding="utf-8", errors="replace") as trace:
            text = trace.read()
        found = []
        for line in text.splitlines():
            if TOGGLED.search(line):
                found.append(("toggled",))
            elif match := NOTIFIED.search(line):
                kind, processing, said, activity = match.groups()
                found.append(("notified", int(kind), int(processing), wide(said), wide(activity)))
        return found

    def test_1_each_control_is_an_element_with_its_name_type_and_place(self):
        elements = self.elements()
        task = elements[1]["name"]
        self.assertTrue(task.startswith(TASK_LEAD), task)
        self.assertRegex(task, r" \d{10}\.$")
        # The window, the task, the group that the task names, the boxes in
        # rows and the read-out; nothing else, and no box's name says more
        # than its place.
        boxes = [(2, "CheckBox", BOX_NAME.format(row=row + 1, column=column + 1))
                 for row in range(ROWS) for column in range(COLUMNS)]
        self.assertEqual([(e["depth"], e["type"], e["name"]) for e in elements],
                         [(0, "Window", TITLE), (1, "Text", task), (1, "Group", task), *boxes,
                          (2, "Edit", EMPTY_READOUT_NAME)])
        self.assertEqual(elements[0]["box"], self.client)
        self.assertEqual(self.relative(elements[1]), TASK_TEXT)
        self.assertEqual(self.relative(elements[-1]), READOUT)
        for cell, box in enumerate(elements[3:-1]):
            row, column = divmod(cell, COLUMNS)
            x, y, width, height = self.relative(box)
            left, top = CELLS_LEFT + PITCH * column, CELLS_TOP + PITCH * row
            self.assertTrue(left <= x and x + width <= left + BOX_SIDE and width > 0
                            and top <= y and y + height <= top + BOX_SIDE and height > 0,
                            f"{box['name']} at {box['box']}")
        type(self).box_ids = [box["id"] for box in elements[3:-1]]
        type(self).target = int(task[-11:-1])

    def test_2_a_game_by_keys_is_heard_tick_by_tick(self):
        heard = os.path.join(self.windows.work, "heard")
        with open(heard, "wb") as out:
            self.windows.spawn([WINE, AUTOMATION, "events", str(4 * WAIT_SECONDS)],
                               env=self.windows.environment, stdout=out,
                               stderr=subprocess.DEVNULL)

        def events():
            with open(heard, encoding="utf-8") as said:
                return said.read().splitlines()
        wait_until(lambda: "listening" in events(), "the client to listen", WAIT_SECONDS)
        self.assertEqual(self.calls(), [], "told something before any tick")

        # The focus is on the first box by index as the window opens; Tab
        # walks the boxes in the order of their values, 1, 2, 4, ... Each
        # tick is left to be told, as a player listens to it: of ticks
        # faster than that, only the last sum is told.
        told = []

        def tick(said):
            self.windows.press("space")
            told.append(said)
            wait_until(lambda: sum(call[0] == "notified" for call in self.calls()) >= len(told),
                       f"the notification of {said!r}", WAIT_SECONDS)

        target = self.target
        solved = f"Сумма: {target}, задача решена"
        total = 0
        for place in range(BOX_COUNT):
            if target >> place & 1:
                total += 1 << place
                tick(solved if total == target else f"Сумма: {total}")
            if place < BOX_COUNT - 1:
                self.windows.press("Tab")
        # Off the target with the last box, and back on it.
        tick(f"Сумма: {target ^ 1 << (BOX_COUNT - 1)}")
        tick(solved)
        # Each tick: the box's new state, then its sum, once, as a polite
        # notification of no particular kind.
        self.assertEqual(self.calls(), [
            call for said in told
            for call in (("toggled",), ("notified", NOTIFICATION_KIND_OTHER,
                                        NOTIFICATION_PROCESSING_ALL, said, ""))])

        # The client heard the focus reach every box after the first, one
        # by one, and the read-out's text change with each tick.
        ticks = len(told)
        wait_until(lambda: sum(line.startswith("text-changed") for line in events()) >= ticks,
                   "the read-out's changes", WAIT_SECONDS)
        focus = [line.split(" ", 2)[1:] for line in events() if line.startswith("focus ")]
        self.assertEqual(len(focus), BOX_COUNT - 1, focus)
        self.assertTrue(all(kind == "CheckBox" for kind, _ in focus), focus)
        names = {BOX_NAME.format(row=row + 1, column=column + 1)
                 for row in range(ROWS) for column in range(COLUMNS)}
        self.assertEqual(len({name for _, name in focus}), BOX_COUNT - 1)
        self.assertLessEqual({name for _, name in focus}, names)
        self.assertEqual([line for line in events() if line.startswith("text-changed")],
                         ["text-changed Edit Сумма"] * ticks)

    def test_3_identifiers_tell_a_box_by_its_place_alone(self):
        """Qt gives each element the chain of its objects' names as its
        AutomationId: a box's tells its place, as its name does, and never
        its index, which is its value."""
        ids = getattr(type(self), "box_ids", None)
        if ids is None:
            self.skipTest("the window's elements were not read")
        if all(i == "-" for i in ids):
            self.skipTest("this Wine gives its clients no AutomationId")
        for cell, identifier in enumerate(ids):
            row, column = divmod(cell, COLUMNS)
            self.assertTrue(identifier.endswith(f"Check1_r{row + 1}c{column + 1}"), identifier)
            self.assertIsNone(re.search(r"Check1_\d", identifier), identifier)
        self.assertEqual(len(set(ids)), len(ids))


if __name__ == "__main__":
    unittest.main(verbosity=2)
