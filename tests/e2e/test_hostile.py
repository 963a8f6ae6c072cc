# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""What any client of the user's desktop may send the program: calls on the
accessibility bus with every offset, range and boundary, dead keys and
compose sequences typed into the read-out, and scale factors Qt cannot draw
at. Each is answered in time, nothing crashes, and the read-out stays the
sum of the ticked boxes."""

import subprocess
import time

import player
from private_desktop import (WAIT_SECONDS, accessibility_bus, pyatspi, resident_kib,
                             wait_until)

SMALLEST, LARGEST = -2**31, 2**31 - 1
# A call that takes longer than this has hung, or nearly.
ANSWER_SECONDS = 5


def offsets(length):
    return (SMALLEST, -2, -1, 0, length, length + 1, LARGEST)


class HostileClients(player.DesktopTestCase):
    def answered(self, call, what):
        """Makes one call over the bus, which must be answered, and soon."""
        from gi.repository import GLib
        start = time.monotonic()
        try:
            call()
        except GLib.GError as error:
            self.fail(f"{what} had no answer: {error}")
        self.assertLess(time.monotonic() - start, ANSWER_SECONDS, f"{what} was slow to answer")

    def assert_alive_showing(self, shown):
        """The read-out still shows the sum, and a tick still changes it."""
        self.puzzle.wait_for_readout(shown)
        box = self.puzzle.box_at(3, 11)
        self.puzzle.toggle_and_wait(box)
        wait_until(lambda: self.puzzle.readout_text() != shown, "the read-out to follow")
        self.puzzle.toggle_and_wait(box)
        self.puzzle.wait_for_readout(shown)

    def test_every_text_call_over_the_bus_is_answered_and_writes_nothing(self):
        atspi = pyatspi()
        boundaries = (atspi.TEXT_BOUNDARY_CHAR, atspi.TEXT_BOUNDARY_WORD_START,
                      atspi.TEXT_BOUNDARY_WORD_END, atspi.TEXT_BOUNDARY_SENTENCE_START,
                      atspi.TEXT_BOUNDARY_SENTENCE_END, atspi.TEXT_BOUNDARY_LINE_START,
                      atspi.TEXT_BOUNDARY_LINE_END)
        self.addCleanup(self.puzzle.untick_all)
        values = self.puzzle.discover_values()
        smallest = min(values, key=values.get)
        text = self.puzzle.readout.queryText()
        # Empty, one digit, ten digits.
        for tick in ([], [smallest], [b for b in self.puzzle.boxes if b != smallest]):
            for box in tick:
                self.puzzle.toggle_and_wait(box)
            total = sum(values[b] for b in self.puzzle.boxes if self.puzzle.is_ticked(b))
            shown = str(total) if total else ""
            self.puzzle.wait_for_readout(shown)
            ends = offsets(len(shown))
            for offset in ends:
                for boundary in boundaries:
                    for name in ("getTextAtOffset", "getTextBeforeOffset", "getTextAfterOffset"):
                        self.answered(lambda: getattr(text, name)(offset, boundary),
                                      f"{name}({offset}, {boundary}) on {shown!r}")
                self.answered(lambda: text.getCharacterExtents(offset, atspi.DESKTOP_COORDS),
                              f"getCharacterExtents({offset}) on {shown!r}")
                self.answered(lambda: text.getAttributeRun(offset, False),
                              f"getAttributeRun({offset}) on {shown!r}")
                self.answered(lambda: text.setCaretOffset(offset), f"setCaretOffset({offset})")
                self.answered(lambda: text.getOffsetAtPoint(offset, offset,
                                                            atspi.DESKTOP_COORDS),
                              f"getOffsetAtPoint({offset}, {offset})")
                for other in ends:  # reversed ranges among them
                    self.answered(lambda: text.getText(offset, other),
                                  f"getText({offset}, {other}) on {shown!r}")
                    self.answered(lambda: text.setSelection(0, offset, other),
                                  f"setSelection({offset}, {other})")
                    self.answered(lambda: text.addSelection(offset, other),
                                  f"addSelection({offset}, {other})")
                self.answered(lambda: text.removeSelection(0), "removeSelection")
            # The word at the caret, which sits at the end once a sum is shown.
            self.answered(lambda: text.getTextAtOffset(text.caretOffset,
                                                       atspi.TEXT_BOUNDARY_WORD_START),
                          "the word at the caret")
            self.assert_alive_showing(shown)

    def test_calls_that_qt_cannot_take_are_refused_on_every_object(self):
        """Calls that crash, freeze or misanswer in Qt's own AT-SPI adaptor, made
        on every object as raw bus messages: each is refused at once, the
        memory stays put, and the program goes on answering what it should."""
        from gi.repository import Gio, GLib
        bus = accessibility_bus()
        self.addCleanup(bus.close_sync, None)
        window = self.puzzle.window
        program = window.app.bus_name
        objects = [window.get_application(), window, *window, *self.puzzle.group]
        box = self.puzzle.box_at(1, 1)
        self.puzzle.toggle_and_wait(box)
        self.addCleanup(self.puzzle.toggle_and_wait, box)
        shown = wait_until(self.puzzle.readout_text, "a sum")

        def call(path, interface, method, arguments):
            try:
                bus.call_sync(program, path, interface, method, arguments, None,
                              Gio.DBusCallFlags.NONE, ANSWER_SECONDS * 1000, None)
            except GLib.GError as error:
                return error.message
            return None

        text, editable = "org.a11y.atspi.Text", "org.a11y.atspi.EditableText"
        refused = [("org.freedesktop.DBus.Properties", "GetAll",
                    GLib.Variant("(s)", ("org.a11y.atspi.Accessible",))),
                   ("org.a11y.atspi.Accessible", "GetChildAtIndex", None),
                   (editable, "InsertText", GLib.Variant("(isi)", (0, "9", LARGEST))),
                   (editable, "CopyText", GLib.Variant("(ii)", (0, 1))),
                   (editable, "SetTextContents", GLib.Variant("(s)", ("9",))),
                   (text, "GetText", None),
                   (text, "GetRangeExtents", GLib.Variant("(iiu)", (0, LARGEST, 0))),
                   (text, "GetBoundedRanges",
                    GLib.Variant("(iiiiuuu)", (0, 0, 100, 100, 0, 0, 0))),
                   # Qt's adaptor reads a property by calling the method
                   # named after it, whatever the name, with the call's
                   # arguments: GetBoundedRanges with none crashes it.
                   ("org.freedesktop.DBus.Properties", "Get",
                    GLib.Variant("(ss)", (text, "BoundedRanges"))),
                   ("org.freedesktop.DBus.Properties", "Get",
                    GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "ChildAtIndex"))),
                   ("org.freedesktop.DBus.Properties", "Set",
                    GLib.Variant("(ssv)", ("org.a11y.atspi.Accessible", "Name",
                                           GLib.Variant("s", "9")))),
                   ("org.freedesktop.DBus.Properties", "Set",
                    GLib.Variant("(ssv)", (editable, "TextContents", GLib.Variant("s", "9")))),
                   # Qt's adaptor reads a third argument of its own for the
                   # application's id, and ends the program without it.
                   ("org.a11y.atspi.Application", "SetId", None),
                   ("org.a11y.atspi.Application", "SetId", GLib.Variant("(i)", (7,))),
                   ("org.a11y.atspi.Application", "SetId", GLib.Variant("(s)", ("7",))),
                   ("org.a11y.atspi.Application", "SetId", GLib.Variant("(u)", (7,))),
                   ("org.a11y.atspi.Application", "SetId",
                    GLib.Variant("(ssv)", ("a", "b", GLib.Variant("i", 7)))),
                   # A range that ends at the largest offset: Qt walks it
                   # for ever.
                   (text, "GetRangeExtents", GLib.Variant("(iiu)", (LARGEST - 1, LARGEST, 0))),
                   ("org.freedesktop.DBus.Properties", "Set",
                    GLib.Variant("(ssv)", ("org.a11y.atspi.Application", "Id",
                                           GLib.Variant("s", "7"))))]
        memory_before = resident_kib(self.puzzle.process.pid)
        for accessible in objects:
            for interface, method, arguments in refused:
                with self.subTest(object=accessible.name, method=method):
                    start = time.monotonic()
                    error = call(accessible.path, interface, method, arguments)
                    self.assertIsNotNone(error, "answered")
                    self.assertNotIn("Timeout", error)
                    self.assertNotIn("NoReply", error)
                    self.assertLess(time.monotonic() - start, ANSWER_SECONDS)
            # What a screen reader asks is still answered.
            self.assertIsNone(call(accessible.path, "org.freedesktop.DBus.Properties", "Get",
                                   GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name"))))
        self.assertIsNone(call(self.puzzle.readout.path, text, "GetText",
                               GLib.Variant("(ii)", (0, -1))))
        # The registry's setting of the application's id is answered.
        start = time.monotonic()
        self.assertIsNone(call(objects[0].path, "org.freedesktop.DBus.Properties", "Set",
                               GLib.Variant("(ssv)", ("org.a11y.atspi.Application", "Id",
                                                      GLib.Variant("i", 7)))))
        self.assertLess(time.monotonic() - start, 1)
        self.assertIsNone(call(self.puzzle.readout.path, "org.freedesktop.DBus.Properties", "Get",
                               GLib.Variant("(ss)", (text, "CaretOffset"))))
        self.assertLess(resident_kib(self.puzzle.process.pid) - memory_before, 64 * 1024)
        self.assertIsNone(self.puzzle.process.poll(), "the program ended")
        self.assert_alive_showing(shown)

    def test_dead_keys_and_compose_write_nothing_into_the_read_out(self):
        keys = ("End", "dead_acute", "c", "Multi_key", "apostrophe", "e", "End", "a")
        for key in keys:  # the keyboard lacks some: they are added first
            self.puzzle.press(key)
        box = self.puzzle.box_at(2, 3)
        self.puzzle.toggle_and_wait(box)
        self.addCleanup(self.puzzle.toggle_and_wait, box)
        shown = wait_until(self.puzzle.readout_text, "a sum")
        self.puzzle.click(self.puzzle.readout)
        wait_until(lambda: self.puzzle.focused() == self.puzzle.readout, "the focus")
        # End, then an acute accent and a c, then compose, apostrophe and e.
        for key in keys:
            self.puzzle.press(key)
        # Keys arrive in order: once Tab has moved the focus on, every key
        # before it has been handled.
        self.puzzle.press("Tab")
        wait_until(lambda: self.puzzle.focused() not in (None, self.puzzle.readout),
                   "the focus to move on")
        self.assertEqual(self.puzzle.readout_text(), shown)

    def test_a_scale_factor_qt_cannot_draw_at_opens_the_window_at_scale_1(self):
        for factor in ("0", "-1", "nan", "inf", "1e-9", "1e9"):
            with self.subTest(factor=factor):
                puzzle = player.launch(self.desktop, stderr=subprocess.PIPE, QT_SCALE_FACTOR=factor)
                self.assertEqual(puzzle.extents(puzzle.window)[2:], (281, 126))
                puzzle.process.terminate()
                said = puzzle.process.communicate(timeout=WAIT_SECONDS)[1]
                lines = [line for line in said.decode().splitlines()
                         if line.startswith("velmarin:")]
                self.assertEqual(lines, [f"velmarin: QT_SCALE_FACTOR={factor} is no scale to "
                                         "draw the window at; it opens at scale 1"])


if __name__ == "__main__":
    player.run(__name__)
