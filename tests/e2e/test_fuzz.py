# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""A seeded grammar fuzzer on the accessibility bus: thousands of calls to
every object of the program, and to objects that are not there: each of
AT-SPI's methods, the methods Qt makes of AT-SPI's properties, and names of
no interface, with the signature AT-SPI gives it or another, and extreme
values: 0, -1, +-2^31, 2^63 - 1, huge strings, deep variants and wrong
types; actions only of numbers that no object has, as a box's own
tick it. After each batch the program must answer within a second,
nothing may have been written, and every box must read as before. Every
call must be answered, if only with an error."""

import itertools
import random
import time

import player
from private_desktop import accessibility_bus, wait_until

SEED = 20270103
# Each object is sent each call this many times, with other arguments.
DRAWS = 2
BATCH = 500
ANSWER_MS = 1000
SMALLEST, LARGEST = -2**31, 2**31 - 1

# AT-SPI's interfaces: their methods with their signatures, and their
# properties, which Qt's adaptor also answers as methods named Get and Set
# with the property's name.
METHODS = {
    "org.a11y.atspi.Accessible": {
        "GetChildAtIndex": "i", "GetChildren": "", "GetIndexInParent": "", "GetRelationSet": "",
        "GetRole": "", "GetRoleName": "", "GetLocalizedRoleName": "", "GetState": "",
        "GetAttributes": "", "GetApplication": "", "GetInterfaces": ""},
    "org.a11y.atspi.Application": {"GetLocale": "u"},
    "org.a11y.atspi.Component": {
        "Contains": "iiu", "GetAccessibleAtPoint": "iiu", "GetExtents": "u",
        "GetPosition": "u", "GetSize": "", "GetLayer": "", "GetMDIZOrder": "", "GrabFocus": "",
        "GetAlpha": "", "SetExtents": "iiiiu", "SetPosition": "iiu", "SetSize": "ii",
        "ScrollTo": "u", "ScrollToPoint": "uii"},
    "org.a11y.atspi.Action": {
        "GetDescription": "i", "GetName": "i", "GetLocalizedName": "i", "GetKeyBinding": "i",
        "GetActions": "", "DoAction": "i"},
    "org.a11y.atspi.Text": {
        "GetText": "ii", "SetCaretOffset": "i", "GetTextBeforeOffset": "iu",
        "GetTextAtOffset": "iu", "GetTextAfterOffset": "iu", "GetStringAtOffset": "iu",
        "GetCharacterAtOffset": "i", "GetAttributeValue": "is", "GetAttributes": "i",
        "GetDefaultAttributes": "", "GetCharacterExtents": "iu", "GetOffsetAtPoint": "iiu",
        "GetNSelections": "", "GetSelection": "i", "AddSelection": "ii",
        "RemoveSelection": "i", "SetSelection": "iii", "GetRangeExtents": "iiu",
        "GetBoundedRanges": "iiiiuuu", "GetAttributeRun": "ib", "GetDefaultAttributeSet": ""},
    "org.a11y.atspi.EditableText": {
        "SetTextContents": "s", "InsertText": "isi", "CopyText": "ii", "CutText": "ii",
        "DeleteText": "ii", "PasteText": "i"},
    "org.a11y.atspi.Value": {},
    "org.a11y.atspi.Table": {"GetAccessibleAt": "ii", "GetRowDescription": "i"},
    "org.a11y.atspi.Selection": {"GetSelectedChild": "i", "SelectChild": "i"},
    "org.freedesktop.DBus.Introspectable": {"Introspect": ""},
    "org.freedesktop.DBus.Peer": {"Ping": "", "GetMachineId": ""},
}
PROPERTIES = {
    "org.a11y.atspi.Accessible": ("Name", "Description", "Parent", "ChildCount", "Locale",
                                  "AccessibleId", "HelpText"),
    "org.a11y.atspi.Application": ("ToolkitName", "Version", "AtspiVersion", "Id"),
    "org.a11y.atspi.Action": ("NActions",),
    "org.a11y.atspi.Text": ("CharacterCount", "CaretOffset"),
    "org.a11y.atspi.EditableText": ("TextContents",),
    "org.a11y.atspi.Value": ("MinimumValue", "MaximumValue", "MinimumIncrement", "CurrentValue"),
}
TYPES = "iusbdxtnqyov"


class Grammar:
    def __init__(self, seed, paths):
        self.random = random.Random(seed)
        self.paths = paths

    def integer(self, kind):
        low, high = {"i": (SMALLEST, LARGEST), "u": (0, 2**32 - 1), "x": (-2**63, 2**63 - 1),
                     "t": (0, 2**64 - 1), "n": (-2**15, 2**15 - 1), "q": (0, 2**16 - 1),
                     "y": (0, 255)}[kind]
        if self.random.random() < 0.5:
            return self.random.choice((low, high, high - 1))
        return self.random.choice((0, 1, 2, -1 if low < 0 else 7, self.random.randint(low, high)))

    def value(self, kind, depth=0):
        from gi.repository import GLib
        if kind in "iuxtnqy":
            return self.integer(kind)
        if kind == "b":
            return self.random.random() < 0.5
        if kind == "d":
            return self.random.choice((0.0, -1.0, float("inf"), float("-inf"), float("nan"), 1e308))
        if kind == "s":
            return self.random.choice(("", "Name", "9", "Ряд", "x" * 100_000,
                                       "org.a11y.atspi.Text", "\u202e" * 50))
        if kind == "o":
            return self.random.choice(self.paths)
        if kind == "v":
            inner = self.random.choice("isv" if depth < 40 else "is")
            return GLib.Variant(inner, self.value(inner, depth + 1))
        raise ValueError(kind)

    def signature(self, known):
        """AT-SPI's signature most of the time, another now and then: none,
        one argument, or a few."""
        pick = self.random.random()
        if known is not None and pick < 0.7:
            return known
        if pick < 0.8:
            return ""
        if pick < 0.9:
            return self.random.choice(TYPES)
        return "".join(self.random.choice(TYPES) for _ in range(self.random.randint(2, 5)))

    def arguments(self, member, signature):
        arguments = [self.value(k) for k in signature]
        # A box's own actions tick it, as a screen reader's would: only
        # actions that no object has are asked for.
        if member == "DoAction" and signature == "i":
            arguments = [self.random.choice((-1, 99, SMALLEST, LARGEST))]
        return arguments

    def calls(self):
        """(path, interface, member, signature, arguments) of every call:
        each path is sent each method of every interface, and the methods
        made of every property, DRAWS times, with calls of the properties'
        own interface and of a name no interface has."""
        members = [(interface, member, known) for interface, methods in METHODS.items()
                   for member, known in methods.items()]
        members += [(interface, verb + name, None) for interface, names in PROPERTIES.items()
                    for name in names for verb in ("Get", "Set")]
        members += [("org.a11y.atspi.Nothing", "Frobnicate", None),
                    ("org.a11y.atspi.Accessible", "Frobnicate", None)]
        for path in self.paths:
            for _ in range(DRAWS):
                for interface, member, known in members:
                    signature = self.signature(known)
                    yield path, interface, member, signature, self.arguments(member, signature)
                owner = self.random.choice(list(PROPERTIES))
                name = self.random.choice(PROPERTIES[owner] + ("BoundedRanges", "Nothing"))
                for member, signature in (("Get", "ss"), ("Set", "ssv"), ("GetAll", "s")):
                    if self.random.random() < 0.2:
                        signature = self.signature(None)
                        arguments = [self.value(k) for k in signature]
                    else:
                        arguments = [owner, name, self.value("v")][:len(signature)]
                    yield path, "org.freedesktop.DBus.Properties", member, signature, arguments


class Fuzzer(player.DesktopTestCase):
    def test_thousands_of_seeded_calls_break_nothing(self):
        from gi.repository import Gio, GLib
        puzzle = self.puzzle
        bus = accessibility_bus()
        self.addCleanup(bus.close_sync, None)
        window = puzzle.window
        program = window.app.bus_name
        box = puzzle.box_at(2, 4)
        puzzle.toggle_and_wait(box)
        self.addCleanup(puzzle.toggle_and_wait, box)
        shown = wait_until(puzzle.readout_text, "a sum")
        objects = [window.get_application(), window, *window, *puzzle.group]
        paths = [o.path for o in objects] + ["/org/a11y/atspi/accessible/4294967295",
                                             "/org/a11y/atspi/accessible/-1",
                                             "/org/a11y/atspi/accessible/root/x"]
        ticked = [puzzle.is_ticked(b) for b in puzzle.boxes]
        unanswered = []
        calls = Grammar(SEED, paths).calls()
        sent = 0
        for batch in iter(lambda: list(itertools.islice(calls, BATCH)), []):
            for path, interface, member, signature, arguments in batch:
                try:
                    parameters = GLib.Variant(f"({signature})", tuple(arguments)) \
                        if signature else None
                except (TypeError, ValueError, OverflowError):
                    continue
                try:
                    bus.call_sync(program, path, interface, member, parameters, None,
                                  Gio.DBusCallFlags.NONE, ANSWER_MS, None)
                except GLib.GError as error:
                    if "Timeout" in str(error) or "NoReply" in str(error):
                        unanswered.append(f"{interface}.{member}({signature}) on {path}")
                self.assertIsNone(puzzle.process.poll(),
                                  f"the program ended at {interface}.{member}({signature})"
                                  f" {str(arguments)[:200]} on {path}")
            sent += len(batch)
            # The program answers at once, and nothing was written.
            begun = time.monotonic()
            bus.call_sync(program, window.path, "org.a11y.atspi.Accessible", "GetRole", None,
                          None, Gio.DBusCallFlags.NONE, ANSWER_MS, None)
            self.assertLess(time.monotonic() - begun, 1, f"slow after {sent} calls")
            self.assertEqual(puzzle.readout_text(), shown, f"written after {sent} calls")
            self.assertEqual([puzzle.is_ticked(b) for b in puzzle.boxes], ticked)
        self.assertEqual(unanswered, [], "\n".join(unanswered[:20]))


if __name__ == "__main__":
    player.run(__name__)
