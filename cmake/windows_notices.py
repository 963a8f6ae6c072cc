# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Qt's notice for velmarin.exe: Debian's copyright file of the qt6-base
source that Qt was built from, made to tell exactly the parts of Qt written
by others that the program holds.

  windows_notices.py COPYRIGHT ATTRIBUTIONS OUTPUT PART...

ATTRIBUTIONS is Qt's own account of those parts, a qt_attribution.json for
each with the licence files beside it, in the source's folders; PART names
each part in the program by its Id there. Debian's paragraphs of the parts
that the program does not hold are left out, with the licences that only
they named. A part in the program that Debian's file gives no paragraph of
its own (its files fall to the first one, Qt's own licence) gets one, from
Qt's account of it, after the rest, where it holds for the part's files.
"""

import fnmatch
import json
import os
import re
import sys

# Qt's account names licences by their SPDX identifiers, Debian's file by
# its own short names where they differ.
DEBIAN_NAMES = {"MIT": "Expat", "BSD-2-Clause": "BSD-2-clause", "BSD-3-Clause": "BSD-3-clause",
                "GPL-2.0-only": "GPL-2", "GPL-2.0-or-later": "GPL-2+", "LGPL-3.0-only": "LGPL-3",
                "Unicode-DFS-2016": "Unicode"}

# What a part's licence asks to be passed on besides its text, where Qt's
# source has no file of it: the Apache licence asks for the NOTICE of the
# work, and Qt carries Tika's MIME definitions without Tika's NOTICE. This
# is its part that speaks for the definitions.
NOTICES = {"tika-mimetypes": "Apache Tika\nCopyright 2024 The Apache Software Foundation\n\n"
                             "This product includes software developed at\n"
                             "The Apache Software Foundation (https://www.apache.org/)."}


def parts(attributions):
    """Qt's account: each part's Id, its folder in the source and the files
    there that it is, or None where it is all of the folder."""
    found = {}
    for folder, _, files in os.walk(attributions):
        if "qt_attribution.json" not in files:
            continue
        with open(os.path.join(folder, "qt_attribution.json"), encoding="utf-8") as account:
            entries = json.loads(account.read(), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            listed = entry.get("Files")
            if isinstance(listed, str):
                listed = listed.split()
            found[entry["Id"]] = dict(entry, folder=os.path.relpath(folder, attributions),
                                      files=listed, path=folder)
    return found


def paths_of(part):
    """The part's own files, as patterns of Debian's Files fields match
    them; a part that is a folder matches as any file in it."""
    if part["files"] is None:
        return [part["folder"] + "/*"]
    return [os.path.normpath(os.path.join(part["folder"], name)) for name in part["files"]]


def inside(pattern, part):
    """Whether a Files pattern names nothing but files of the part."""
    if part["files"] is None:
        return pattern.startswith(part["folder"] + "/")
    return pattern.startswith(part["folder"] + "/") and any(
        fnmatch.fnmatchcase(path, pattern) for path in paths_of(part))


def field(block, name):
    match = re.search(rf"^{name}:(.*(?:\n[ \t].*)*)", block, re.MULTILINE)
    return match.group(1) if match else None


def licence_names(expression):
    expression = re.sub(r"\bwith\s+\S+\s+exception\b", "", expression.strip().split("\n")[0])
    return {name for name in re.split(r"\s+(?:or|and)\s+|,\s*", expression) if name.strip()}


def indented(text):
    """A text as the body of a field: each line one space in, blank ones a
    lone dot."""
    return "\n".join(" " + line.rstrip() if line.strip() else " ." for line in
                     text.strip("\n").splitlines())


def paragraph_of(part, files, standalone, licences):
    """The paragraph that accounts for a part's files from Qt's account of
    it; `licences` holds Qt's texts of licences by their identifiers."""
    spdx = part["LicenseId"]
    spdx_names = re.split(r"\s+(?:OR|AND)\s+", spdx)
    names = [DEBIAN_NAMES.get(name, name) for name in spdx_names]
    expression = re.sub(r"\s+OR\s+", " or ", re.sub(r"\s+AND\s+", " and ", spdx))
    for spdx_name, name in DEBIAN_NAMES.items():
        expression = re.sub(rf"(?<![\w.+-]){re.escape(spdx_name)}(?![\w.+-])", name, expression)
    licence = f"License: {expression}"
    missing = [spdx_name for spdx_name, name in zip(spdx_names, names) if name not in standalone]
    if missing:
        # Licences that this file has no text of: the part's own licence
        # files give them, or else Qt's texts of each by its identifier.
        own_texts = part.get("LicenseFiles") or (
            [part["LicenseFile"]] if part.get("LicenseFile") else [])
        paths = [os.path.join(part["path"], name) for name in own_texts] or [
            os.path.join(licences, f"{name}.txt") for name in missing]
        texts = []
        for path in paths:
            if not os.path.exists(path):
                sys.exit(f"{part['Id']}: no text of {spdx} at {path}")
            with open(path, encoding="utf-8") as text:
                texts.append(text.read())
        licence += "\n" + indented("\n\n".join(texts))
    name = f"{part['Name']} ({part['Homepage']})" if part.get("Homepage") else part["Name"]
    comment = f"{name}, as Qt's own account gives it in {part['folder']}/qt_attribution.json."
    if part["Id"] in NOTICES:
        comment += "\n\nIts NOTICE:\n\n" + NOTICES[part["Id"]]
    holders = part["Copyright"]
    if isinstance(holders, list):
        holders = "\n".join(holders)
    return "\n".join([f"Files: {' '.join(files)}",
                      "Copyright: " + indented(holders).lstrip(),
                      licence, "Comment: " + indented(comment).lstrip()])


def main():
    copyright_file, attributions, output, *inside_program = sys.argv[1:]
    account = parts(attributions)
    unknown = set(inside_program) - set(account)
    if unknown:
        sys.exit(f"not in Qt's account of its parts: {', '.join(sorted(unknown))}")
    absent = [part for name, part in account.items() if name not in inside_program]
    present = [account[name] for name in inside_program]
    with open(copyright_file, encoding="utf-8") as text:
        blocks = re.split(r"\n[ \t]*\n", text.read().strip("\n"))

    def of_absent_parts(block):
        patterns = (field(block, "Files") or "").split()
        return patterns and all(any(inside(pattern, part) for part in absent) and
                                not any(inside(pattern, part) for part in present)
                                for pattern in patterns)

    kept = [block for block in blocks if not of_absent_parts(block)]
    standalone = {field(block, "License").strip().split("\n")[0] for block in blocks
                  if field(block, "Files") is None and field(block, "License") is not None}
    # The files of the parts in the program that have no paragraph of their
    # own: the one for all files, Qt's own licence, is not theirs.
    own = [field(block, "Files").split() for block in kept
           if field(block, "Files") is not None and field(block, "Files").strip() != "*"]

    def unaccounted(part):
        if part["files"] is None:
            return [] if any(inside(pattern, part) for patterns in own for pattern in patterns) \
                else paths_of(part)
        # A file is the part's own where a paragraph names it, or a pattern
        # of the part's folder holds it; one for a wider folder is not.
        return [path for path in paths_of(part)
                if not any(fnmatch.fnmatchcase(path, pattern) and
                           ("*" not in pattern or pattern.startswith(part["folder"] + "/"))
                           for patterns in own for pattern in patterns)]

    licences = os.path.join(attributions, "LICENSES")
    added = [paragraph_of(part, unaccounted(part), standalone, licences) for part in present
             if unaccounted(part)]
    # Licences that no part left names any more go too.
    named = set().union(*(licence_names(field(block, "License")) for block in kept + added
                          if field(block, "Files") is not None))
    kept = [block for block in kept if field(block, "Files") is not None
            or field(block, "License") is None or licence_names(field(block, "License")) & named]
    os.makedirs(os.path.dirname(output), exist_ok=True)
    with open(output, "w", encoding="utf-8") as notice:
        notice.write("\n\n".join(kept + added) + "\n")


if __name__ == "__main__":
    main()
