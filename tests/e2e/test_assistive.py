# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The window as assistive tools drive it: voice control, switch access and a
screen reader's "activate" act on the accessible tree itself, not through
keys. Whatever ticks a box, the read-out shows the sum of the ticked boxes;
and nothing outside the program can write the read-out."""

import random
import re

import player
from private_desktop import pyatspi, wait_until


class AssistiveTools(player.DesktopTestCase):
    def tearDown(self):
        self.puzzle.untick_all()

    def act(self, box):
        """Flips a box through its accessible action, as switch access does."""
        actions = box.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        self.assertIn("Toggle", names, f"{box.name} offers no toggle action")
        was_ticked = self.puzzle.is_ticked(box)
        actions.doAction(names.index("Toggle"))
        wait_until(lambda: self.puzzle.is_ticked(box) != was_ticked, f"{box.name} to flip")

    def test_every_box_ticked_and_unticked_by_its_action_keeps_the_sum(self):
        values = self.puzzle.discover_values()
        chooser = random.Random(17)
        boxes = list(self.puzzle.boxes)
        ticked = set()
        # Each box ticked once and unticked once, in a scrambled order.
        flips = boxes + boxes
        chooser.shuffle(flips)
        for box in flips:
            self.act(box)
            ticked ^= {box}
            total = sum(values[b] for b in ticked)
            self.puzzle.wait_for_readout(str(total) if total else "")
        self.assertFalse(ticked)

    def test_a_tick_reaches_screen_readers_as_its_state_then_its_sum(self):
        """However a box is ticked, screen readers learn of the box's new state
        first, then of the sum, and nothing else is sent for it: with Qt 6.8
        and later, the focused box's description changes to the sum and back
        to none; with an older Qt, the program's notification that holds the
        sum is shown, once."""
        atspi = pyatspi()
        from gi.repository import GLib
        heard = []

        # A notification's labels are read as its event arrives, as screen
        # readers read them; a description as its event tells it.
        def on_event(event):
            source = event.source
            if event.type == "object:property-change:accessible-description":
                said = event.any_data
            elif source.getRole() == atspi.ROLE_NOTIFICATION:
                said = [source.name, *(label.name for label in source)]
            else:
                said = source.name
            heard.append((event.type, source, said))

        kinds = ("object:state-changed:checked", "object:state-changed:showing",
                 "object:property-change:accessible-name",
                 "object:property-change:accessible-description", "object:children-changed")
        for kind in kinds:
            atspi.Registry.registerEventListener(on_event, kind)
            self.addCleanup(atspi.Registry.deregisterEventListener, on_event, kind)

        def of_the_sum(source):
            return source.getRole() == atspi.ROLE_NOTIFICATION \
                or source.parent.getRole() == atspi.ROLE_NOTIFICATION

        def taken():
            context = GLib.MainContext.default()
            while context.pending():
                context.iteration(False)
            return True

        def announced():
            return taken() and any(of_the_sum(source) or kind.endswith("description") and said
                                   for kind, source, said in heard)

        def descriptions():
            return [said for kind, _, said in heard if kind.endswith("description")]

        # A click ticks the box and gives it the focus, for the space bar.
        box = self.puzzle.box_at(1, 1)
        self.puzzle.toggle_and_wait(box)
        wait_until(announced, "the first announcement")
        described = bool(descriptions())
        value = int(self.puzzle.readout_text())
        ways = [("the space bar", lambda: self.puzzle.press("space")),
                ("its action", lambda: self.act(box)),
                ("a click", lambda: self.puzzle.click(box))]
        for ticked, (way, tick) in zip((False, True, False), ways):
            with self.subTest(way=way):
                # The sum before fades from the description first.
                wait_until(lambda: taken() and descriptions()[-1:] in ([""], []),
                           "the sum before to fade")
                heard.clear()
                tick()
                wait_until(lambda: self.puzzle.is_ticked(box) == ticked, f"{way} to tick")
                wait_until(announced, f"the announcement after {way}")
                wait_until(lambda: taken() and (not described or descriptions()[-1:] == [""]),
                           f"the sum after {way} to fade")
                sum_text = f"Сумма: {value}" if ticked else "Сумма: ни один флажок не отмечен"
                if described:
                    self.assertEqual([(kind, said) for kind, source, said in heard
                                      if source == box or of_the_sum(source)],
                                     [("object:state-changed:checked", box.name),
                                      ("object:property-change:accessible-description",
                                       sum_text),
                                      ("object:property-change:accessible-description", "")])
                    continue
                # A nameless notification: a name, such as the program's,
                # would be said before every sum.
                self.assertEqual([(kind, said) for kind, source, said in heard
                                  if source.getRole() == atspi.ROLE_NOTIFICATION],
                                 [("object:state-changed:showing", ["", sum_text])])
                kinds_heard = [kind for kind, source, _ in heard
                               if source == box or of_the_sum(source)]
                self.assertEqual(kinds_heard, ["object:state-changed:checked",
                                               "object:state-changed:showing"])

    def test_identifiers_tell_a_box_by_its_place_alone(self):
        """The identifiers Qt gives test tools and screen readers (AT-SPI's
        AccessibleId, from Qt 6.8 on) name each box by its place, as its
        name does, and never by its index, which is its value."""
        ids = {box.name: box.get_accessible_id() or "" for box in self.puzzle.boxes}
        if not any(ids.values()):
            self.skipTest("this Qt gives no AccessibleId (Qt 6.8 and later do)")
        for name, identifier in ids.items():
            row, column = (int(n) for n in re.findall(r"\d+", name))
            self.assertTrue(identifier.endswith(f"Check1_r{row}c{column}"), identifier)
            self.assertIsNone(re.search(r"Check1_\d", identifier), identifier)
        self.assertEqual(len(set(ids.values())), len(ids))

    def test_the_read_out_cannot_be_written_from_outside(self):
        box = self.puzzle.box_at(1, 1)
        self.puzzle.toggle_and_wait(box)
        shown = wait_until(self.puzzle.readout_text, "a sum")
        readout = self.puzzle.readout
        self.assertTrue(self.puzzle.has_state(readout, pyatspi().STATE_READ_ONLY))
        self.assertFalse(self.puzzle.has_state(readout, pyatspi().STATE_EDITABLE))
        self.assertNotIn("EditableText", readout.get_interfaces())
        self.assertIn("Text", readout.get_interfaces(), "screen readers cannot read the sum")

        # Asked to anyway, over the bus, the program refuses.
        from gi.repository import Atspi
        editable = Atspi.EditableText
        for attempt in (lambda: editable.set_text_contents(readout, "123"),
                        lambda: editable.insert_text(readout, 0, "9", 1),
                        lambda: editable.delete_text(readout, 0, 1)):
            try:
                attempt()
            except Exception:  # the bus's error for an interface it lacks
                pass
        self.assertEqual(self.puzzle.readout_text(), shown)

        # What it offers to read is the whole number, in one run.
        text = readout.queryText()
        _, start, end = text.getAttributeRun(0, False)
        self.assertEqual((start, end), (0, len(shown)))


if __name__ == "__main__":
    player.run(__name__)
