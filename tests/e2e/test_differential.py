# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The guard in front of Qt's AT-SPI adaptor answers as Qt does wherever Qt
is right: a table of well-formed calls, with libatspi's own signatures, is
sent to every object of the program and of the same program built without
the guard ($VELMARIN_UNGUARDED), and every answer must be the same. Left
out, each with its reason: the calls that end, freeze or write in the
build without the guard."""

import os
import re

import player
from private_desktop import accessibility_bus, pyatspi, wait_until, window_of

UNGUARDED = os.environ.get("VELMARIN_UNGUARDED", "")
ANSWER_MS = 5000
ACCESSIBLE = "org.a11y.atspi.Accessible"
COMPONENT = "org.a11y.atspi.Component"
ACTION = "org.a11y.atspi.Action"
TEXT = "org.a11y.atspi.Text"
APPLICATION = "org.a11y.atspi.Application"
EDITABLE = "org.a11y.atspi.EditableText"
PROPERTIES = "org.freedesktop.DBus.Properties"


def table():
    """(interface, method, signature, arguments) of the calls sent."""
    calls = [(ACCESSIBLE, m, "", ()) for m in (
        "GetChildren", "GetIndexInParent", "GetRelationSet", "GetRole", "GetRoleName",
        "GetLocalizedRoleName", "GetState", "GetAttributes", "GetApplication", "GetInterfaces")]
    # Indices within and beyond every object's children: the group's 33
    # boxes, and the window's own few.
    calls += [(ACCESSIBLE, "GetChildAtIndex", "i", (i,))
              for i in (0, 1, -1, 2, 5, 32, 33, 34, 35, 2**31 - 1, -2**31)]
    calls += [(PROPERTIES, "Get", "ss", (ACCESSIBLE, p)) for p in (
        "Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId", "HelpText")]
    # Not the application's Id: the registry gives each program its own.
    calls += [(PROPERTIES, "Get", "ss", (APPLICATION, p)) for p in (
        "ToolkitName", "Version", "AtspiVersion")]
    calls += [(PROPERTIES, "Get", "ss", (TEXT, p)) for p in ("CharacterCount", "CaretOffset")]
    calls += [(PROPERTIES, "Get", "ss", (ACTION, "NActions"))]
    calls += [(APPLICATION, "GetLocale", "u", (0,))]
    calls += [(COMPONENT, "Contains", "iiu", (10, 10, 0)),
              (COMPONENT, "GetAccessibleAtPoint", "iiu", (10, 10, 0)),
              (COMPONENT, "GetExtents", "u", (0,)), (COMPONENT, "GetPosition", "u", (0,)),
              (COMPONENT, "GetSize", "", ()), (COMPONENT, "GetLayer", "", ()),
              (COMPONENT, "GetMDIZOrder", "", ()), (COMPONENT, "GetAlpha", "", ())]
    calls += [(ACTION, "GetActions", "", ())]
    calls += [(ACTION, m, "i", (i,)) for m in ("GetName", "GetDescription", "GetLocalizedName",
                                               "GetKeyBinding") for i in (0, 1)]
    calls += [(TEXT, "GetText", "ii", (s, e)) for s, e in ((0, -1), (0, 3), (2, 1))]
    calls += [(TEXT, m, "i", (i,)) for m in ("GetCharacterAtOffset", "GetAttributes")
              for i in (0, 5)]
    calls += [(TEXT, m, "iu", (i, b)) for m in ("GetTextAtOffset", "GetTextBeforeOffset",
                                                "GetTextAfterOffset")
              for i in (0, 5) for b in (0, 1, 2)]
    calls += [(TEXT, "GetStringAtOffset", "iu", (0, g)) for g in (0, 1, 2)]
    calls += [(TEXT, "GetAttributeRun", "ib", (0, False)), (TEXT, "GetDefaultAttributes", "", ()),
              (TEXT, "GetCharacterExtents", "iu", (0, 0)),
              (TEXT, "GetOffsetAtPoint", "iiu", (10, 10, 0)), (TEXT, "GetNSelections", "", ()),
              (TEXT, "GetSelection", "i", (0,))]
    calls += [(TEXT, "GetRangeExtents", "iiu", (s, e, 0)) for s, e in ((0, 1), (0, -1), (2, 1))]
    return calls + list(UNSAFE)


def _unsafe():
    from gi.repository import GLib
    largest = 2**31 - 1
    return {
        (PROPERTIES, "Get", "ss", (TEXT, "BoundedRanges")):
            "calls GetBoundedRanges with no arguments: ends Qt 6.4",
        (PROPERTIES, "Set", "ssv", (ACCESSIBLE, "Name", GLib.Variant("s", "9"))):
            "writes a property that is not writable",
        (TEXT, "GetRangeExtents", "iiu", (0, largest, 0)): "walks every offset: freezes",
        (TEXT, "GetBoundedRanges", "iiiiuuu", (0, 0, 100, 100, 0, 0, 0)): "never answered",
        (EDITABLE, "CopyText", "ii", (0, 1)): "empties the clipboard, on objects that edit nothing",
        (EDITABLE, "InsertText", "isi", (0, "9", largest)): "takes gigabytes",
    }


# Calls that the build without the guard cannot take, and why: they are not
# sent to it, and the guard must refuse them.
UNSAFE = _unsafe()


class Program:
    """One running build, its objects walked in a fixed order."""

    def __init__(self, desktop, path):
        self.path = path
        self.process = player.start(desktop, path)
        window = wait_until(lambda: window_of(self.process.pid), "the window")
        self.name = window.app.bus_name
        app = window.get_application()
        self.objects = []
        # The objects' paths, in the order of a walk of the tree.

        # One box ticked, so that the read-out has a sum to give.
        group = next(c for c in window if c.getRole() == pyatspi().ROLE_PANEL)
        box = next(c for c in group if c.getRole() == pyatspi().ROLE_CHECK_BOX)
        readout = next(c for c in group if c.getRole() == pyatspi().ROLE_TEXT)
        actions = box.queryAction()
        actions.doAction([actions.getName(i) for i in range(actions.nActions)].index("Toggle"))
        wait_until(lambda: readout.queryText().getText(0, -1), "the sum")

        def walk(accessible):
            self.objects.append(accessible.path)
            for child in accessible:
                walk(child)
        walk(app)

    def normal(self, text):
        """An answer with this program's own names put as the other's are."""
        text = text.replace(self.name, "<program>").replace(self.path, "<program's path>")
        text = text.replace(f"'{os.path.basename(self.path)}'", "<program's file name>")
        return re.sub(r"/org/a11y/atspi/accessible/\d+",
                      lambda m: f"<object {self.objects.index(m.group(0))}>"
                      if m.group(0) in self.objects else "<unknown object>", text)

    def answer(self, bus, path, interface, method, signature, arguments):
        from gi.repository import Gio, GLib
        try:
            reply = bus.call_sync(self.name, path, interface, method,
                                  GLib.Variant(f"({signature})", arguments) if signature else None,
                                  None, Gio.DBusCallFlags.NONE, ANSWER_MS, None)
        except GLib.GError as error:
            return self.normal("error " + Gio.DBusError.get_remote_error(error))
        return self.normal(str(reply))


class Differential(player.DesktopTestCase):
    launch_puzzle = False

    def test_every_well_formed_call_is_answered_as_qt_answers_it(self):
        if not UNGUARDED:
            self.skipTest("no build without the guard (VELMARIN_UNGUARDED)")
        bus = accessibility_bus()
        self.addCleanup(bus.close_sync, None)
        guarded = Program(self.desktop, player.PROGRAM)
        unguarded = Program(self.desktop, UNGUARDED)
        self.assertEqual(len(guarded.objects), len(unguarded.objects))
        differ = []
        for index, (mine, theirs) in enumerate(zip(guarded.objects, unguarded.objects)):
            for call in table():
                interface, method, signature, arguments = call
                ours = guarded.answer(bus, mine, *call)
                if call in UNSAFE:
                    if not ours.startswith("error "):
                        differ.append(f"object {index}: {interface}.{method}{arguments}, which "
                                      f"{UNSAFE[call]}, was answered: {ours}")
                    continue
                qts = unguarded.answer(bus, theirs, *call)
                if ours != qts:
                    differ.append(f"object {index}: {interface}.{method}{arguments}: "
                                  f"{ours} != Qt's {qts}")
        self.assertIsNone(unguarded.process.poll(), "the build without the guard ended")
        self.assertEqual(differ, [], "\n".join(differ))


if __name__ == "__main__":
    player.run(__name__)
