# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The Windows build as a Windows user has it, under Wine on a virtual display.

The installer puts the program into a fresh Wine prefix; the test then opens
it from where it was installed, reads its window off the screen, plays a
whole game with the mouse and the keys, reading the read-out back through
the clipboard, tries to install over it and remove it while it runs, closes
it with its close button, runs the program file alone from another folder,
and uninstalls it. Windows' own view of the windows (the puzzle's client
area and close button, an installer's Next button, a message box's text)
comes from a small Windows program of the tests', `probe`.
"""

import difflib
import os
import re
import subprocess
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from player import BOX_COUNT, COLUMNS, ROWS, TASK_LEAD, TITLE, is_ink  # noqa: E402
from private_desktop import wait_until  # noqa: E402
from wine_desktop import (BOX_SIDE, CELLS_LEFT, CELLS_TOP, PITCH, READOUT, TASK_TEXT,  # noqa: E402
                          WAIT_SECONDS, WINE, Windows)

SETUP = os.environ["VELMARIN_SETUP"]
ZIP = os.environ["VELMARIN_ZIP"]
PROBE = os.environ["VELMARIN_PROBE"]
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\org.velmarin.velmarin"
COPY_SECONDS = 5
# Message boxes' buttons, by their ids.
OK, CANCEL = 1, 2
PROGRAM = "velmarin.exe"
# Longer than any wait of the uninstaller's for its own end.
LAST_PAGE_SECONDS = 30
# What the installer and the uninstaller say while the program runs.
RUNNING = TITLE + " сейчас запущен. Закройте его, чтобы "


class Installed(unittest.TestCase):
    """One installation, one run of the program; the steps go in order."""

    @classmethod
    def setUpClass(cls):
        cls.windows = Windows()
        cls.addClassCleanup(cls.windows.close)
        cls.folder = cls.windows.user_folder("AppData", "Local", "Programs", "Velmarin")
        cls.menu = cls.windows.user_folder("AppData", "Roaming", "Microsoft", "Windows",
                                           "Start Menu", "Programs")
        cls.program = None
        cls.last_reading = None

    def probe(self):
        """Windows' own account of the window: its client area on the
        screen and a point on its close button."""
        result = self.windows.run([WINE, PROBE], check=False)
        if result.returncode != 0:
            return None
        lines = dict(line.split(" ", 1) for line in result.stdout.decode().splitlines())
        return {name: tuple(int(v) for v in value.split()) for name, value in lines.items()}

    def message_box(self, button):
        """The title and text of the message box shown, once it is, after
        pressing the given button on it."""
        def shown():
            result = self.windows.run([WINE, PROBE, "message", str(button)], check=False)
            return result.stdout.decode("utf-8") if result.returncode == 0 else None
        lines = dict(line.split(" ", 1)
                     for line in wait_until(shown, "a message box", WAIT_SECONDS).splitlines())
        return lines["title"], " ".join(lines["text"].split())

    def press_next(self):
        """Presses an installer's Next button, once it shows one; its caption."""
        def pressed():
            result = self.windows.run([WINE, PROBE, "next"], check=False)
            return result.stdout.decode("utf-8").split(" ", 1)[1].strip() \
                if result.returncode == 0 else None
        return wait_until(pressed, "an installer's Next button", WAIT_SECONDS)

    def windows_path(self, path):
        """A path in the prefix's drive C:, as Windows names it."""
        return "C:\\" + os.path.relpath(path, self.windows.drive_c()).replace("/", "\\")

    def uninstaller(self, *arguments):
        """The uninstaller as the list of installed programs starts it: from
        its folder, which it is told, so that it runs there and its caller
        can wait for it and read its status."""
        return [WINE, os.path.join(self.folder, "uninstall.exe"), *arguments,
                "_?=" + self.windows_path(self.folder)]

    def uninstall_entry(self):
        """The uninstall entry in the registry, as `reg export` writes it."""
        self.windows.run([WINE, "reg", "export", UNINSTALL_KEY, "C:\\uninstall.reg", "/y"])
        with open(self.windows.drive_c("uninstall.reg"), encoding="utf-16") as key:
            return key.read()

    def installed(self):
        """What is installed, as it is: each file's size and time, the
        Start-menu entry and the uninstaller's registry entry."""
        state = {}
        for top, _, names in os.walk(self.folder):
            for name in names:
                path = os.path.join(top, name)
                info = os.stat(path)
                state[os.path.relpath(path, self.folder)] = (info.st_size, info.st_mtime_ns)
        state["menu"] = os.path.isfile(os.path.join(self.menu, TITLE + ".lnk"))
        state["registry"] = self.windows.run([WINE, "reg", "query", UNINSTALL_KEY],
                                             check=False).returncode == 0
        return state

    def prefix(self):
        """What of the prefix an installer may touch, as it is: the paths
        under drive C: but Windows' own folder, and the user's registry but
        Wine's own settings; without the files these tests write there."""
        drive = self.windows.drive_c()
        paths = set()
        for top, folders, names in os.walk(drive):
            if top == drive:
                folders.remove("windows")
                names = [name for name in names if not name.endswith(".reg")]
            paths.update(os.path.relpath(os.path.join(top, name), drive)
                         for name in folders + names)
        self.windows.run([WINE, "reg", "export", "HKCU", "C:\\user.reg", "/y"])
        with open(self.windows.drive_c("user.reg"), encoding="utf-16") as exported:
            keys = re.split(r"\r?\n(?=\[)", exported.read())
        # Wine makes the console's settings when a console program first
        # runs; Windows has them from the start.
        registry = {key for key in keys
                    if not key.startswith(("[HKEY_CURRENT_USER\\Software\\Wine",
                                           "[HKEY_CURRENT_USER\\Console"))}
        return paths, registry

    def assert_prefix_becomes(self, before, what):
        """Waits for the prefix to be as it was before, and says what is left
        if it does not become so."""
        def same():
            return self.prefix() == before
        try:
            wait_until(same, what, WAIT_SECONDS)
        except AssertionError:
            paths, registry = self.prefix()
            self.fail(f"{what}: left {sorted(paths - before[0])} and "
                      f"{sorted(key.splitlines()[0] for key in registry - before[1])}; "
                      f"gone {sorted(before[0] - paths)}")

    def read_text(self, shot):
        """The Russian text in a picture, read as a person reads it: enlarged
        four times for the OCR engine, which wants letters larger than a
        dialog's."""
        from PIL import Image
        width, height = shot.size
        shot = shot.convert("L").resize((width * 4, height * 4), Image.LANCZOS)
        page = os.path.join(self.windows.work, "text.png")
        shot.save(page)
        ocr = subprocess.run(["tesseract", page, "-", "-l", "rus", "--psm", "6"],
                             capture_output=True, check=True, timeout=WAIT_SECONDS)
        return ocr.stdout.decode("utf-8")

    def origin(self):
        return self.window["client"][:2]

    def cell_centre(self, cell):
        row, column = divmod(cell, COLUMNS)
        left, top = self.origin()
        return (left + CELLS_LEFT + PITCH * column + BOX_SIDE // 2,
                top + CELLS_TOP + PITCH * row + BOX_SIDE // 2)

    def readout_is_empty(self):
        left, top = self.origin()
        x, y, width, height = READOUT
        # Inside the frame, where the digits go.
        image = self.windows.screenshot(left + x + 3, top + y + 3, width - 6, height - 6)
        return not any(is_ink(pixel) for pixel in image.getdata())

    def reading(self):
        """What the read-out shows, copied from it as a player copies it; a
        reading is never the same as the one before it. A copy that does
        not reach the clipboard in a few seconds is made again."""
        left, top = self.origin()
        x, y, width, height = READOUT

        def copied():
            self.windows.click_at(left + x + width // 2, top + y + height // 2)
            self.windows.press("a", "Control_L")
            self.windows.press("c", "Control_L")
            deadline = time.monotonic() + COPY_SECONDS
            while time.monotonic() < deadline:
                text = self.windows.clipboard()
                if text and text != self.last_reading:
                    return text
                time.sleep(0.05)
            return None
        text = wait_until(copied, "the read-out on the clipboard", WAIT_SECONDS)
        type(self).last_reading = text
        return text

    def test_01_installs_for_the_user_alone(self):
        # Started plainly, as from Explorer, the uninstaller goes on from a
        # copy of itself and returns at once; the copy removes everything,
        # itself too, and the folders the installer made.
        type(self).fresh = self.prefix()
        self.windows.run([WINE, SETUP, "/S"])
        self.windows.run([WINE, os.path.join(self.folder, "uninstall.exe"), "/S"])
        self.assert_prefix_becomes(self.fresh, "the plain uninstall to leave the prefix as it was")

        result = self.windows.run([WINE, SETUP, "/S"])
        self.assertEqual(result.returncode, 0)
        # What the zip holds, and the uninstaller.
        with zipfile.ZipFile(ZIP) as archive:
            packed = {name.split("/", 1)[1] for name in archive.namelist()
                      if not name.endswith("/")}
        installed = {os.path.relpath(os.path.join(top, name), self.folder)
                     for top, _, names in os.walk(self.folder) for name in names}
        self.assertEqual(installed, packed | {"uninstall.exe"})
        self.assertIn("licenses/qt6-base.txt", installed)
        self.assertTrue(os.path.isfile(os.path.join(self.menu, TITLE + ".lnk")),
                        os.listdir(self.menu))
        entries = self.uninstall_entry()
        for line in (f'"DisplayName"="{TITLE}"', '"DisplayVersion"="1.0.0"',
                     '"QuietUninstallString"="\\"C:\\\\users\\\\'):
            self.assertIn(line, entries)
        # The list of installed programs shows what it takes, in KiB.
        size = int(re.search(r'"EstimatedSize"=dword:([0-9a-f]{8})', entries).group(1), 16)
        taken = sum(os.path.getsize(os.path.join(self.folder, name)) for name in installed)
        self.assertAlmostEqual(size, taken / 1024, delta=taken / 1024 * 0.05)

    def test_02_opens_its_window_with_the_task_in_russian(self):
        program = os.path.join(self.folder, "velmarin.exe")
        type(self).program = self.windows.spawn([WINE, program], env=self.windows.environment,
                                                stdout=subprocess.DEVNULL,
                                                stderr=subprocess.DEVNULL)
        # The probe finds the window by its title.
        type(self).window = wait_until(self.probe, "the window titled " + TITLE, WAIT_SECONDS)
        self.assertEqual(self.window["client"][2:], (281, 126))
        self.assertTrue(self.readout_is_empty())

        left, top = self.origin()
        x, y, width, height = TASK_TEXT
        shot = self.windows.screenshot(left + x, top + y, width, height)
        text = " ".join(self.read_text(shot).split())
        self.assertTrue(text.endswith("."), text)
        likeness = difflib.SequenceMatcher(None, text[:len(TASK_LEAD)], TASK_LEAD).ratio()
        self.assertGreater(likeness, 0.9, f"the task text reads {text!r}")
        # The target, its last ten characters before the full stop, is read
        # exactly: the game below is played to it.
        self.assertRegex(text, r" \d{10}\.$")
        type(self).task_text = text

    def test_03_space_and_tab_tick_boxes_in_index_order(self):
        # The first box has the focus as the window opens; Tab goes on to
        # the next box by index, and Shift+Tab from the read-out back to the
        # last.
        self.windows.press("space")
        self.windows.press("Tab")
        self.windows.press("space")
        self.assertEqual(self.reading(), "3")
        self.windows.press("Tab", "Shift_L")
        self.windows.press("space")
        self.assertEqual(self.reading(), str(3 + 2**32))

    def test_04_a_whole_game_by_mouse(self):
        # The boxes are clicked where they are on the screen, one by one:
        # each click shows what its box is worth, by how much the sum grows
        # or, for a box the keys ticked, falls.
        values, ticked = {}, {}
        total = int(self.last_reading)
        for cell in range(ROWS * COLUMNS):
            self.windows.click_at(*self.cell_centre(cell))
            now = int(self.reading())
            values[cell], ticked[cell] = abs(now - total), now > total
            total = now
        self.assertEqual(sorted(values.values()), [2**i for i in range(BOX_COUNT)])
        for cell in values:
            if not ticked[cell]:
                self.windows.click_at(*self.cell_centre(cell))
        self.assertEqual(self.reading(), str(2**BOX_COUNT - 1))

        target = int(self.task_text[-11:-1])
        for cell, value in values.items():
            if not target & value:
                self.windows.click_at(*self.cell_centre(cell))
        self.assertEqual(self.reading(), str(target))

    def test_05_a_running_copy_is_neither_replaced_nor_removed(self):
        before = self.installed()
        # Silent, each ends with status 2, having changed nothing.
        self.assertEqual(self.windows.run([WINE, SETUP, "/S"], check=False).returncode, 2)
        self.assertEqual(self.installed(), before)
        self.assertEqual(self.windows.run(self.uninstaller("/S"), check=False).returncode, 2)
        self.assertEqual(self.installed(), before)
        # Asked, each says in Russian to close the program first; Cancel
        # ends it with status 1, having changed nothing.
        for argv, page, then in (([WINE, SETUP], "Установить", "продолжить установку."),
                                 (self.uninstaller(), "Удалить", "удалить программу.")):
            with self.subTest(page=page):
                process = self.windows.spawn(argv, env=self.windows.environment,
                                             stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL)
                self.assertEqual(self.press_next(), page)
                title, text = self.message_box(CANCEL)
                self.assertIn(TITLE, title)
                self.assertEqual(text, RUNNING + then)
                self.assertEqual(process.wait(timeout=WAIT_SECONDS), 1)
                self.assertEqual(self.installed(), before)
        self.assertEqual(self.probe(), self.window)

    def test_06_the_close_button_ends_it(self):
        self.windows.click_at(*self.window["close"])
        self.assertEqual(self.program.wait(timeout=WAIT_SECONDS), 0)

    def test_07_the_program_runs_alone_from_any_folder(self):
        # As Explorer runs it from inside the zip: the one file, extracted
        # alone into a folder of its own, with Qt's Russian texts in it.
        alone = self.windows.program_alone(ZIP, "alone")
        program = self.windows.spawn([WINE, alone],
                                     env=self.windows.environment, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window = wait_until(self.probe, "the window titled " + TITLE, WAIT_SECONDS)
        self.assertEqual(self.window["client"][2:], (281, 126))
        self.windows.click_at(*self.cell_centre(0))
        self.assertRegex(self.reading(), r"^\d+$")
        # The read-out's menu, read off the screen.
        left, top = self.origin()
        x, y = left + READOUT[0] + 10, top + READOUT[1] + 10
        under_menu = self.windows.screenshot(x, y, 200, 160).tobytes()
        self.windows.click_at(x, y, button=3)
        shots = [under_menu]

        def drawn():
            # Once it is there and has stopped changing, as a menu that
            # fades in does.
            time.sleep(0.2)
            shots.append(self.windows.screenshot(x, y, 200, 160).tobytes())
            return shots[-1] == shots[-2] != under_menu
        wait_until(drawn, "the read-out's menu", WAIT_SECONDS)
        menu = self.read_text(self.windows.screenshot(x, y, 200, 160))
        # A click outside it closes the menu, as a person closes it.
        self.windows.click_at(left + TASK_TEXT[0] + 2, top + TASK_TEXT[1] + 2)
        # Its first item is read whole; the second, greyed while the whole
        # reading is selected, is too faint to read.
        self.assertGreater(max(difflib.SequenceMatcher(None, line.split()[0], "Копировать").ratio()
                               for line in menu.splitlines() if line.split()), 0.8, menu)
        self.assertNotIn("Copy", menu)
        wait_until(lambda: self.windows.screenshot(x, y, 200, 160).tobytes() == under_menu,
                   "the menu to close", WAIT_SECONDS)
        self.windows.click_at(*self.window["close"])
        self.assertEqual(program.wait(timeout=WAIT_SECONDS), 0)

    def test_08_says_in_a_message_box_why_its_window_cannot_open(self):
        # Qt reads the platform from the command line too; there is none of
        # that name. Qt's own box, in English, is not shown, and the
        # program's is in Russian alone, with what to do.
        program = self.windows.spawn([WINE, os.path.join(self.folder, "velmarin.exe"),
                                      "-platform", "nowhere"],
                                     env=self.windows.environment, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        title, text = self.message_box(OK)
        self.assertEqual(title, TITLE)
        self.assertTrue(text.startswith("Окно программы не удалось открыть. "), text)
        self.assertIn("«nowhere»", text)
        self.assertTrue(text.endswith("Запустите программу без параметра -platform."), text)
        for english in ("Could", "plugin", "application", "Reinstall", '""'):
            self.assertNotIn(english, text)
        self.assertEqual(program.wait(timeout=WAIT_SECONDS), 1)

    def test_09_the_readout_has_the_windows_font(self):
        # The widget test, on Windows' own platform rather than offscreen,
        # where the fonts are the system's.
        # (Wine hands a Windows program no QT_ variable: the platform is
        # given on the command line.)
        result = self.windows.run(
            [WINE, os.environ["VELMARIN_WIDGET_TEST"], "-platform", "windows",
             "--gtest_filter=*ReadoutUsesItsOwnFont"],
            check=False)
        said = result.stdout.decode("utf-8", "replace")
        self.assertEqual(result.returncode, 0, said)
        self.assertIn("[  PASSED  ] 1 test.", said)

    def test_09b_every_digit_shows_at_every_dpi(self):
        # The desktop test, on Windows' own platform, where the fonts and
        # their engine are the system's, at each DPI a Windows user may set.
        for dpi in (96, 120, 144, 192):
            with self.subTest(dpi=dpi):
                self.windows.run([WINE, "reg", "add", r"HKCU\Control Panel\Desktop", "/v",
                                  "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"])
                result = self.windows.run(
                    [WINE, os.environ["VELMARIN_DESKTOP_TEST"], "-platform", "windows",
                     "--gtest_filter=*ReadingsShowEveryDigitWhole"], check=False)
                said = result.stdout.decode("utf-8", "replace")
                self.assertEqual(result.returncode, 0, said)
                self.assertIn("[  PASSED  ] 1 test.", said)
        self.windows.run([WINE, "reg", "delete", r"HKCU\Control Panel\Desktop", "/v",
                          "LogPixels", "/f"])

    def test_10_uninstalls_everything_it_installed(self):
        quiet = re.search(r'"QuietUninstallString"="(.*)"', self.uninstall_entry()).group(1)
        uninstall = self.uninstaller("/S")
        self.assertEqual(quiet.replace("\\\\", "\\"),
                         f'\\"{self.windows_path(uninstall[1])}\\" {" ".join(uninstall[2:])}')
        # Run so, it returns once it is done, with nothing left but its own
        # file, which a copy of it removes with the folder once it has ended.
        self.assertEqual(self.windows.run(uninstall).returncode, 0)
        self.assertFalse(os.path.exists(os.path.join(self.menu, TITLE + ".lnk")))
        self.assertNotEqual(self.windows.run([WINE, "reg", "query", UNINSTALL_KEY],
                                             check=False).returncode, 0)
        left = [os.path.relpath(os.path.join(top, name), self.folder)
                for top, _, names in os.walk(self.folder) for name in names]
        self.assertLessEqual(set(left), {"uninstall.exe"})
        self.assert_prefix_becomes(self.fresh, "the quiet uninstall to leave the prefix as it was")

    def test_11_an_uninstall_whose_last_page_stays_open_leaves_nothing(self):
        self.windows.run([WINE, SETUP, "/S"])
        process = self.windows.spawn(self.uninstaller(), env=self.windows.environment,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(self.press_next(), "Удалить")
        wait_until(lambda: not os.path.exists(os.path.join(self.folder, PROGRAM)),
                   "the uninstaller to remove the program", WAIT_SECONDS)
        # The player reads the last page a while.
        time.sleep(LAST_PAGE_SECONDS)
        self.assertEqual(self.press_next(), "Закрыть")
        self.assertEqual(process.wait(timeout=WAIT_SECONDS), 0)
        self.assert_prefix_becomes(self.fresh, "the uninstall to leave the prefix as it was")

    def test_12_an_install_into_new_folders_takes_them_away_again(self):
        # (Wine quotes an argument with a space, where NSIS takes /D= as it
        # stands.)
        folder = "C:\\Игры\\Вельмарин"
        self.assertEqual(self.windows.run([WINE, SETUP, "/S", "/D=" + folder]).returncode, 0)
        self.assertTrue(os.path.isfile(self.windows.drive_c("Игры", "Вельмарин", PROGRAM)))
        quiet = re.search(r'"QuietUninstallString"="(.*)"', self.uninstall_entry()).group(1)
        self.assertIn(folder, quiet.replace("\\\\", "\\"))
        self.assertEqual(self.windows.run([WINE, folder + "\\uninstall.exe", "/S",
                                           "_?=" + folder]).returncode, 0)
        self.assert_prefix_becomes(self.fresh, "the uninstall to take the folders it made")


if __name__ == "__main__":
    program = unittest.main(exit=False, verbosity=2, warnings=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)
