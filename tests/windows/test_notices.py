# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""The zip for Windows: one folder, the program alone in it with the licences
of everything linked into it.

Each part of velmarin.exe must have its account (who wrote it, under which
licence) in the notices, and every licence that account names must have its
whole text in the folder, as a paragraph of the notice or a file beside it.
Qt's and MinGW-w64's notices are Debian's machine-readable copyright files,
read here as Debian reads them: the last Files paragraph that matches a file
is the one that holds for it.
"""

import fnmatch
import glob
import os
import re
import struct
import sys
import unittest
import zipfile

ZIP = os.environ["VELMARIN_ZIP"]
QT_PREFIX = os.environ["VELMARIN_QT_PREFIX"]

# The parts linked into the program: a file of each part's source, and the
# notice that accounts for it. `bundled` names the library Qt builds of it,
# where Qt builds one.
PARTS = [
    {"part": "Qt", "notice": "qt6-base", "source": "src/widgets/widgets/qcheckbox.cpp"},
    {"part": "FreeType", "notice": "qt6-base", "bundled": "Freetype",
     "source": "src/3rdparty/freetype/src/base/ftinit.c"},
    {"part": "HarfBuzz", "notice": "qt6-base", "bundled": "Harfbuzz",
     "source": "src/3rdparty/harfbuzz-ng/src/hb-font.cc"},
    {"part": "libpng", "notice": "qt6-base", "bundled": "Libpng",
     "source": "src/3rdparty/libpng/png.c"},
    {"part": "PCRE2", "notice": "qt6-base", "bundled": "Pcre2",
     "source": "src/3rdparty/pcre2/src/pcre2_compile.c"},
    {"part": "zlib", "notice": "qt6-base", "bundled": "ZLIB",
     "source": "src/3rdparty/zlib/src/inflate.c"},
    {"part": "double-conversion", "notice": "qt6-base",
     "source": "src/3rdparty/double-conversion/double-conversion.cpp"},
    {"part": "md4c", "notice": "qt6-base", "source": "src/3rdparty/md4c/md4c.c"},
    {"part": "TinyCBOR", "notice": "qt6-base", "source": "src/3rdparty/tinycbor/src/cborparser.c"},
    {"part": "SHA-3", "notice": "qt6-base", "source": "src/3rdparty/sha3/KeccakF-1600-opt64.c"},
    {"part": "the easing curves", "notice": "qt6-base", "source": "src/3rdparty/easing/easing.cpp"},
    {"part": "the MinGW-w64 C runtime", "notice": "mingw-w64",
     "source": "mingw-w64-crt/crt/crtexe.c"},
    {"part": "winpthreads", "notice": "mingw-w64",
     "source": "mingw-w64-libraries/winpthreads/src/thread.c"},
]
# GCC's notice is not machine-readable: it is searched for the runtime's
# exception and the libraries it covers.
GCC_RUNTIME = ["GCC RUNTIME LIBRARY EXCEPTION", "libgcc", "libstdc++-v3"]
COMMON_LICENSES = "/usr/share/common-licenses/"


def paragraphs(text):
    """A Debian copyright file's paragraphs, each a dict of its fields; a
    field's continuation lines join its first with newlines."""
    result = []
    for block in re.split(r"\n\s*\n", text):
        fields, name = {}, None
        for line in block.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and name:
                fields[name] += "\n" + line.strip()
            elif ":" in line:
                name, value = line.split(":", 1)
                fields[name] = value.strip()
        if fields:
            result.append(fields)
    return result


def licence_names(expression):
    """The licences a License field's first line names: 'LGPL-3 or GPL-2',
    'GPL-3 with Qt-1.0 exception', 'libjpeg and BSD-3-clause'."""
    expression = re.sub(r"\bwith\s+\S+\s+exception\b", "", expression.split("\n")[0])
    return [name for name in re.split(r"\s+(?:or|and)\s+|,\s*", expression) if name.strip()]


def certificate_table(image):
    """Where a Windows executable keeps its signature, and how long it is:
    (0, 0) in one that is not signed."""
    header = struct.unpack_from("<I", image, 0x3C)[0]
    if image[header:header + 4] != b"PE\0\0":
        raise ValueError("not a Windows executable")
    optional = header + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    # The data directories follow the optional header's fields, 96 bytes of
    # them in a 32-bit image, 112 in a 64-bit one; the fifth is the
    # certificate table.
    directories = optional + (112 if magic == 0x20B else 96)
    return struct.unpack_from("<II", image, directories + 4 * 8)


class Zip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with zipfile.ZipFile(ZIP) as archive:
            cls.names = [name for name in archive.namelist() if not name.endswith("/")]
            cls.folder = os.path.commonpath(cls.names)
            cls.texts = {name[len(cls.folder) + 1:]: archive.read(name).decode("utf-8")
                         for name in cls.names if name.endswith(".txt")}

    def test_one_folder_with_the_program_alone(self):
        self.assertEqual(self.folder, os.path.basename(ZIP)[:-len(".zip")])
        files = {name[len(self.folder) + 1:] for name in self.names}
        self.assertEqual({name for name in files if not name.startswith("licenses/")},
                         {"velmarin.exe", "LICENSE.txt"})
        self.assertIn("MIT License", self.texts["LICENSE.txt"])
        self.assertIn("velmarin.exe", self.texts["licenses/README.txt"])

    def test_the_readme_names_qts_exact_source_and_its_patches(self):
        with zipfile.ZipFile(ZIP) as archive:
            raw = archive.read(f"{self.folder}/licenses/README.txt")
        # Notepad and `type` read it right: UTF-8 with its mark, CRLF.
        self.assertTrue(raw.startswith(b"\xef\xbb\xbf"))
        self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"))
        readme = self.texts["licenses/README.txt"]
        version = os.environ["VELMARIN_QT_SOURCE_VERSION"]
        self.assertTrue(version)
        self.assertIn(f"apt-get source qt6-base={version}", readme)
        self.assertIn("https://snapshot.debian.org/package/qt6-base/"
                      + version.replace("+", "%2B") + "/", readme)
        patches = sorted(os.path.basename(patch) for patch in glob.glob(
            os.path.join(os.environ["VELMARIN_SOURCE"], "patches/qt6-base/*-windows-*.patch")))
        self.assertTrue(patches)
        for patch in patches:
            self.assertIn(f"qt6-base-patches/{patch}", readme)
            self.assertIn(f"{self.folder}/licenses/qt6-base-patches/{patch}", self.names)

    def test_neither_file_claims_a_signature(self):
        # What the README tells the player of Windows' warning rests on it.
        with zipfile.ZipFile(ZIP) as archive:
            program = archive.read(f"{self.folder}/velmarin.exe")
        with open(os.environ["VELMARIN_SETUP"], "rb") as setup:
            installer = setup.read()
        for name, image in (("velmarin.exe", program), ("the installer", installer)):
            with self.subTest(name):
                self.assertEqual(certificate_table(image), (0, 0))

    def licence_text_is_there(self, notice, name):
        """True where the notice holds the licence's text as a paragraph of
        its own, or the common licences it points to are beside it."""
        for fields in paragraphs(self.texts[notice]):
            if "Files" not in fields and fields.get("License", "").split("\n")[0] == name:
                body = "".join(fields["License"].split("\n", 1)[1:])
                pointed = re.findall(re.escape(COMMON_LICENSES) + r"([\w+.-]*[\w+-])", body)
                if pointed:
                    return all(f"licenses/{text}.txt" in self.texts for text in pointed)
                return bool(body.strip())
        return f"licenses/{name}.txt" in self.texts

    def test_every_part_has_its_account_and_its_licences(self):
        for part in PARTS:
            with self.subTest(part["part"]):
                notice = f"licenses/{part['notice']}.txt"
                self.assertIn(notice, self.texts)
                holding = [fields for fields in paragraphs(self.texts[notice])
                           if any(fnmatch.fnmatchcase(part["source"], pattern)
                                  for pattern in fields.get("Files", "").split())]
                self.assertTrue(holding, f"no account of {part['source']} in {notice}")
                self.assertIn("Copyright", holding[-1])
                names = licence_names(holding[-1]["License"])
                self.assertTrue(names, holding[-1])
                for name in names:
                    self.assertTrue(self.licence_text_is_there(notice, name),
                                    f"{name}, the licence of {part['part']}, has no text")

    def test_the_compiler_runtime_has_its_exception(self):
        for words in GCC_RUNTIME:
            self.assertIn(words, self.texts["licenses/gcc.txt"])

    def test_every_common_licence_named_is_there_in_full(self):
        for notice, text in self.texts.items():
            for name in set(re.findall(re.escape(COMMON_LICENSES) + r"([\w+.-]*[\w+-])", text)):
                with self.subTest(notice=notice, licence=name):
                    self.assertGreater(len(self.texts.get(f"licenses/{name}.txt", "")), 5000)

    def test_every_library_qt_bundles_is_accounted_for(self):
        # A Qt that bundles another library adds a part that has no notice
        # here yet.
        bundled = {re.sub(r"^libQt6Bundled(.*)\.a$", r"\1", os.path.basename(path))
                   for path in glob.glob(os.path.join(QT_PREFIX, "lib", "libQt6Bundled*.a"))}
        self.assertTrue(bundled)
        self.assertLessEqual(bundled, {part.get("bundled") for part in PARTS})


if __name__ == "__main__":
    program = unittest.main(exit=False, verbosity=2, warnings=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)
