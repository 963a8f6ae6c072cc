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
import json
import os
import re
import struct
import sys
import unittest
import zipfile

ZIP = os.environ["VELMARIN_ZIP"]
QT_PREFIX = os.environ["VELMARIN_QT_PREFIX"]
MAP = os.environ["VELMARIN_MAP"]
ATTRIBUTIONS = os.path.join(QT_PREFIX, "share/doc/qt6-base/attributions")

# The parts linked into the program besides those of Qt written by others:
# a file of each part's source, and the notice that accounts for it.
PARTS = [
    {"part": "Qt", "notice": "qt6-base", "source": "src/widgets/widgets/qcheckbox.cpp"},
    {"part": "the MinGW-w64 C runtime", "notice": "mingw-w64",
     "source": "mingw-w64-crt/crt/crtexe.c"},
    {"part": "winpthreads", "notice": "mingw-w64",
     "source": "mingw-w64-libraries/winpthreads/src/thread.c"},
]
# Whose each library that the program's link took is, by its name: the
# program's own, one of the parts above, or GCC's runtime. Those of Qt's
# parts written by others are Qt's Bundled ones.
LIBRARIES = [
    (r"libvelmarin_\w+\.a", "the program"),
    (r"libQt6(?!Bundled)\w+\.a|libq\w+\.a", "Qt"),
    (r"libstdc\+\+\.a|libgcc(_eh)?\.a", "GCC"),
    (r"libpthread\.a", "winpthreads"),
    # The C runtime and the import libraries of Windows' own DLLs.
    (r"lib\w+\.a", "the MinGW-w64 C runtime"),
]
# How each part of Qt written by others shows in the program, by its Id in
# Qt's own account of them: the library member that holds it, there in the
# program where the link keeps it.
MEMBERS = {
    "blake2": "libQt6Core.a(qcryptographichash.cpp.obj)",
    "md4": "libQt6Core.a(qcryptographichash.cpp.obj)",
    "md5": "libQt6Core.a(qcryptographichash.cpp.obj)",
    "rfc6234": "libQt6Core.a(qcryptographichash.cpp.obj)",
    "sha1": "libQt6Core.a(qcryptographichash.cpp.obj)",
    "sha3_endian": "libQt6Core.a(qcryptographichash.cpp.obj)",
    "sha3_keccak": "libQt6Core.a(qcryptographichash.cpp.obj)",
    "siphash": "libQt6Core.a(qhash.cpp.obj)",
    "doubleconversion": "libQt6Core.a(fast-dtoa.cc.obj)",
    "easing": "libQt6Core.a(qeasingcurve.cpp.obj)",
    "tinycbor": "libQt6Core.a(qcborstreamreader.cpp.obj)",
    "tika-mimetypes": "libQt6Core.a(qmimeprovider.cpp.obj)",
    "unicode-character-database": "libQt6Core.a(qstring.cpp.obj)",
    "unicode-cldr": "libQt6Core.a(qlocale.cpp.obj)",
    "zlib": "libQt6BundledZLIB.a(inflate.c.obj)",
    "pcre2": "libQt6BundledPcre2.a(pcre2_compile.c.obj)",
    "pcre2-sljit": "libQt6BundledPcre2.a(pcre2_jit_compile.c.obj)",
    "freetype": "libQt6BundledFreetype.a(ftbase.c.obj)",
    "freetype-bdf": "libQt6BundledFreetype.a(bdf.c.obj)",
    "freetype-pcf": "libQt6BundledFreetype.a(pcf.c.obj)",
    "freetype-zlib": "libQt6BundledFreetype.a(ftgzip.c.obj)",
    "harfbuzz-ng": "libQt6BundledHarfbuzz.a(hb-font.cc.obj)",
    "libpng": "libQt6BundledLibpng.a(png.c.obj)",
    "md4c": "libQt6Gui.a(md4c.c.obj)",
    "d3d12memoryallocator": "libQt6Gui.a(D3D12MemAlloc.cpp.obj)",
    "rhi-miniengine-d3d12-mipmap": "libQt6Gui.a(qrhid3d12.cpp.obj)",
    "grayraster": "libQt6Gui.a(qgrayraster.c.obj)",
    "smooth-scaling-algorithm": "libQt6Gui.a(qimagescale.cpp.obj)",
    "xserverhelper": "libQt6Gui.a(qregion.cpp.obj)",
    "webgradients": "libQt6Gui.a(qbrush.cpp.obj)",
    "icc-srgb-color-profile": "libQt6Gui.a(qrc_qpdf.cpp.obj)",
    "aglfn": "libQt6Gui.a(qfontsubset.cpp.obj)",
    "catch2": "libQt6Test.a(qtestcase.cpp.obj)",
    "cycle": "libQt6Test.a(qbenchmarkmeasurement.cpp.obj)",
}
# The folders of Qt's source whose parts by others Qt for Windows, built as
# scripts/windows builds it, has in no library at all, and why.
NOT_BUILT = {
    "src/testlib/3rdparty/linux": "not on Windows",
    "src/testlib/3rdparty/valgrind": "not on Windows",
    "src/3rdparty/forkfd": "not on Windows",
    "src/3rdparty/xcb": "not on Windows",
    "src/plugins/platforms/cocoa": "not on Windows",
    "src/corelib/kernel": "not on Windows",
    "src/3rdparty/wasm": "not on Windows",
    "src/3rdparty/android": "not on Windows",
    "src/3rdparty/gradle": "not on Windows",
    "src/3rdparty/pixman": "not on x86-64",
    "src/3rdparty/libjpeg": "built -no-libjpeg",
    "src/3rdparty/libpsl": "built -no-feature-network",
    "src/dbus": "built -no-dbus",
    "src/gui/opengl": "built -no-opengl",
    "src/gui/vulkan": "no Vulkan headers in MinGW-w64",
    "src/3rdparty/VulkanMemoryAllocator": "no Vulkan headers in MinGW-w64",
    "cmake/3rdparty/extra-cmake-modules": "part of Qt's build alone",
    "cmake/3rdparty/kwin": "part of Qt's build alone",
}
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


def sections(image):
    """The names of a Windows executable's sections. A name longer than
    eight bytes stands in its string table, named by its offset ("/4")."""
    header = struct.unpack_from("<I", image, 0x3C)[0]
    count, symbols, symbol_count, optional_size = struct.unpack_from("<H4xIIH", image, header + 6)
    strings = symbols + 18 * symbol_count
    table = header + 24 + optional_size
    names = set()
    for i in range(count):
        name = image[table + 40 * i:table + 40 * i + 8].rstrip(b"\0").decode()
        if name.startswith("/") and symbols:
            start = strings + int(name[1:])
            name = image[start:image.index(b"\0", start)].decode()
        names.add(name)
    return names


def kept_members(link_map):
    """What the linker's map says the program holds: each library member,
    as `libName.a(member)`, and each object outside a library by its name,
    of which the link kept any bytes."""
    text = link_map[link_map.index("Linker script and memory map"):]
    kept = set()
    for match in re.finditer(r"^ \.(?!debug)\S+\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S+)$", text,
                             re.MULTILINE):
        if int(match.group(1), 16):
            member = re.search(r"([^/]+\.a\(.*\))$", match.group(2))
            kept.add(member.group(1) if member else os.path.basename(match.group(2)))
    return kept


def archive_members(path):
    """The names of the members of a static library."""
    with open(path, "rb") as archive:
        data = archive.read()
    names, long_names, at = [], b"", 8
    while at + 60 <= len(data):
        name, size = data[at:at + 16].decode().rstrip(), int(data[at + 48:at + 58])
        body = data[at + 60:at + 60 + size]
        if name == "//":
            long_names = body
        elif re.fullmatch(r"/\d+", name):
            offset = int(name[1:])
            names.append(long_names[offset:long_names.index(b"/\n", offset)].decode())
        elif name not in ("/", "/SYM64/"):
            names.append(name.rstrip("/"))
        at += 60 + size + size % 2
    return names


def qt_parts():
    """Qt's own account of its parts written by others, by Id: each part's
    folder in Qt's source and the files there that it is, or None where it
    is the whole folder."""
    parts = {}
    for account in glob.glob(os.path.join(ATTRIBUTIONS, "**/qt_attribution.json"),
                             recursive=True):
        with open(account, encoding="utf-8") as text:
            entries = json.loads(text.read(), strict=False)
        folder = os.path.relpath(os.path.dirname(account), ATTRIBUTIONS)
        for entry in entries if isinstance(entries, list) else [entries]:
            files = entry.get("Files")
            files = files.split() if isinstance(files, str) else files
            parts[entry["Id"]] = (folder, None if files is None else [
                os.path.normpath(os.path.join(folder, name)) for name in files])
    return parts


def of_the_part(pattern, folder, files):
    """Whether a Files pattern speaks for a part of Qt's by others alone:
    one of its files, or a pattern of its own folder."""
    return pattern.startswith(folder + "/") if files is None else (
        pattern in files or ("*" in pattern and pattern.startswith(folder + "/")
                             and any(fnmatch.fnmatchcase(name, pattern) for name in files)))


class Zip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with zipfile.ZipFile(ZIP) as archive:
            cls.names = [name for name in archive.namelist() if not name.endswith("/")]
            cls.folder = os.path.commonpath(cls.names)
            cls.texts = {name[len(cls.folder) + 1:]: archive.read(name).decode("utf-8")
                         for name in cls.names if name.endswith(".txt")}
        with open(MAP, encoding="utf-8", errors="replace") as link_map:
            cls.link_map = link_map.read()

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

    def test_both_files_name_their_copyright_and_version(self):
        # As Explorer's properties show them, from each file's version
        # resource: its strings, in UTF-16, each name followed by its value.
        with zipfile.ZipFile(ZIP) as archive:
            program = archive.read(f"{self.folder}/velmarin.exe")
        with open(os.environ["VELMARIN_SETUP"], "rb") as setup:
            installer = setup.read()
        version = re.search(r"velmarin-(\d+\.\d+\.\d+)-win64", self.folder).group(1)
        for name, image in (("velmarin.exe", program), ("the installer", installer)):
            for key, value in (("LegalCopyright", "© 2026 The Velmarin developers"),
                               ("ProductVersion", version)):
                with self.subTest(name, key=key):
                    entry = re.search(re.escape(key.encode("utf-16-le")) + rb"(?:\0\0)+(.*?)\0\0",
                                      image, re.DOTALL)
                    self.assertIsNotNone(entry)
                    text = entry.group(1) + (b"\0" if len(entry.group(1)) % 2 else b"")
                    self.assertEqual(text.decode("utf-16-le"), value)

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

    def account_of(self, notice, source):
        """The paragraph of a notice that holds for a source file: the last
        whose Files match it."""
        holding = [fields for fields in paragraphs(self.texts[notice])
                   if any(fnmatch.fnmatchcase(source, pattern)
                          for pattern in fields.get("Files", "").split())]
        self.assertTrue(holding, f"no account of {source} in {notice}")
        return holding[-1]

    def assert_accounted_for(self, part, notice, fields):
        self.assertIn("Copyright", fields)
        names = licence_names(fields["License"])
        self.assertTrue(names, fields)
        # A paragraph may hold its licences' text itself.
        if "\n" not in fields["License"]:
            for name in names:
                self.assertTrue(self.licence_text_is_there(notice, name),
                                f"{name}, the licence of {part}, has no text")

    def test_every_part_has_its_account_and_its_licences(self):
        for part in PARTS:
            with self.subTest(part["part"]):
                notice = f"licenses/{part['notice']}.txt"
                self.assertIn(notice, self.texts)
                self.assert_accounted_for(part["part"], notice,
                                          self.account_of(notice, part["source"]))

    def test_every_part_of_qt_by_others_in_the_program_has_its_own_account(self):
        parts, kept = qt_parts(), kept_members(self.link_map)
        # A part that Qt gains is placed here, by its member or its folder.
        self.assertLessEqual(set(MEMBERS), set(parts))
        unplaced = {name for name, (folder, _) in parts.items()
                    if (name in MEMBERS) == (folder in NOT_BUILT)}
        self.assertFalse(unplaced, "parts placed by neither or both")
        notice = "licenses/qt6-base.txt"
        for name, (folder, files) in parts.items():
            with self.subTest(name):
                own = [fields for fields in paragraphs(self.texts[notice])
                       if any(of_the_part(pattern, folder, files)
                              for pattern in fields.get("Files", "").split())]
                if MEMBERS.get(name) not in kept:
                    # Nor a word of a part that the program does not hold.
                    alone = [fields for fields in own if all(
                        of_the_part(pattern, folder, files) for pattern in fields["Files"].split())]
                    self.assertFalse(alone, f"a notice of {name}, which the program does not hold")
                    continue
                self.assertTrue(own, f"no account of {name} in {notice}")
                for source in files or []:
                    # The paragraph that holds for each file is one of its own.
                    self.assertIn(self.account_of(notice, source), own, f"{source} of {name}")
                for fields in own:
                    self.assert_accounted_for(name, notice, fields)

    def test_every_member_named_is_one_of_qts_libraries(self):
        # Else a part would count as left out of the program for a name
        # that nothing has.
        archives = {}
        for name, member in MEMBERS.items():
            library = re.fullmatch(r"(\w+\.a)\((.*)\)", member)
            with self.subTest(name):
                path = os.path.join(QT_PREFIX, "lib", library.group(1))
                if path not in archives:
                    archives[path] = set(archive_members(path))
                self.assertIn(library.group(2), archives[path])

    def test_the_programs_own_contents_agree(self):
        with zipfile.ZipFile(ZIP) as archive:
            image = archive.read(f"{self.folder}/velmarin.exe")
        found = {"d3d12memoryallocator": b"D3D12MA" in image,
                 "tika-mimetypes": ".qtmimedatabase" in sections(image)}
        kept = kept_members(self.link_map)
        for name, there in found.items():
            with self.subTest(name):
                self.assertTrue(there)
                self.assertIn(MEMBERS[name], kept)

    def test_every_library_linked_has_its_account(self):
        accounted = {part["part"] for part in PARTS} | {"the program", "GCC"}
        libraries = {re.sub(r"\(.*", "", member) for member in kept_members(self.link_map)
                     if member.endswith(")")}
        self.assertIn("libQt6Core.a", libraries)
        for library in libraries:
            with self.subTest(library):
                owner = next((whose for pattern, whose in LIBRARIES
                              if re.fullmatch(pattern, library)), None)
                self.assertIn(owner, accounted)
                if library.startswith("libQt6Bundled"):
                    self.assertTrue(any(member.startswith(library + "(")
                                        for member in MEMBERS.values()),
                                    f"none of Qt's parts by others is in {library}")

    def test_the_compiler_runtime_has_its_exception(self):
        for words in GCC_RUNTIME:
            self.assertIn(words, self.texts["licenses/gcc.txt"])

    def test_every_common_licence_named_is_there_in_full(self):
        for notice, text in self.texts.items():
            for name in set(re.findall(re.escape(COMMON_LICENSES) + r"([\w+.-]*[\w+-])", text)):
                with self.subTest(notice=notice, licence=name):
                    self.assertGreater(len(self.texts.get(f"licenses/{name}.txt", "")), 5000)


if __name__ == "__main__":
    program = unittest.main(exit=False, verbosity=2, warnings=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)
