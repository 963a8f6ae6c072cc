#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# Builds the Debian package from the build folder under the umask that Debian
# 13 gives its users, 0002, has lintian check it and every mode in it,
# unpacks it and opens the unpacked program on a virtual display.
#   check_package.sh BUILD_DIR SCREENSHOT_SCRIPT
set -euo pipefail
build_dir=$1 screenshot=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build_dir" && umask 0002 && cpack -G DEB -B "$work/out" >/dev/null)
packages=("$work"/out/*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    echo "no single .deb made"
    exit 1
fi
deb=${packages[0]}

depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || { echo "Depends lacks the Qt libraries: $depends"; exit 1; }
[ "$(dpkg-deb -f "$deb" Section)" = games ] || { echo "not in section games"; exit 1; }
[[ $(dpkg-deb -f "$deb" Recommends) == *qt6-translations-l10n* ]] ||
    { echo "the package does not bring Qt's translations along"; exit 1; }
# The project owns no domain: any address it gives is in one reserved for examples.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer == *@example.org* ]] || { echo "maintainer address outside example.org: $maintainer"; exit 1; }
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || { echo "the package names a homepage"; exit 1; }

# Folders 0755, files 0644, programs 0755, whatever the builder's umask.
modes=$(dpkg-deb -c "$deb" | awk '{print $1}' | sort -u)
unexpected=$(grep -vxE 'drwxr-xr-x|-rw-r--r--|-rwxr-xr-x' <<<"$modes" || true)
[ -z "$unexpected" ] || { echo "modes in the package: $unexpected"; exit 1; }

# Warnings fail too; lintian's own scratch files go with the work folder.
TMPDIR=$work lintian --fail-on error,warning "$deb"

dpkg -x "$deb" "$work/root"
program=$work/root/usr/games/velmarin
[ -x "$program" ] || { echo "the package holds no program at /usr/games/velmarin"; exit 1; }
VELMARIN=$program "$screenshot" "$work/unpacked.png" >/dev/null
[ -s "$work/unpacked.png" ] || { echo "the unpacked program showed no window"; exit 1; }
echo "package $(basename "$deb") checks out"
