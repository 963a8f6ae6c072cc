#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks the modes of what it
# installs and what a desktop reads from it: the menu entry, the
# software-centre metadata, the icon and the manual page.
#   check_installed.sh BUILD_DIR APP_ID
set -euo pipefail
build_dir=$1 app_id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

# Under the umask that Debian 13 gives its users: nothing installed may be
# writable by the group.
(umask 0002 && cmake --install "$build_dir" --prefix "$prefix" >/dev/null)
writable=$(find "$prefix" -mindepth 1 -perm /g+w,o+w)
[ -z "$writable" ] || { echo "installed writable by others: $writable"; exit 1; }

for file in bin/velmarin \
    "share/applications/$app_id.desktop" \
    "share/metainfo/$app_id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$app_id.svg" \
    "share/icons/hicolor/48x48/apps/$app_id.png" \
    share/man/man6/velmarin.6.gz; do
    [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
[[ $app_id == *velmarin* ]] || { echo "icon names lack 'velmarin': $app_id"; exit 1; }

desktop="$prefix/share/applications/$app_id.desktop"
desktop-file-validate "$desktop"
grep -qx "Icon=$app_id" "$desktop" || { echo "the menu entry names another icon"; exit 1; }
grep -qx 'Categories=Game;LogicGame;' "$desktop" || { echo "wrong menu categories"; exit 1; }

# English is the untranslated default, with the Russian beside it.
for line in 'Name=Velmarin' 'Name\[ru\]=Вельмарин' 'GenericName=Puzzle' 'GenericName\[ru\]=.+' \
    'Comment=[A-Za-z ]+' 'Comment\[ru\]=.+' 'Keywords=[a-z ;]+' 'Keywords\[ru\]=.+'; do
    grep -qxE "$line" "$desktop" || { echo "the menu entry lacks a line like $line"; exit 1; }
done

metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
# The project has no web site, so AppStream 1.0 misses a homepage; and 0.16
# does not know the <developer> element yet, which 1.0 asks for instead of
# <developer_name>. Any other finding fails.
said=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || true
printf '%s\n' "$said"
grep -q 'Validation' <<<"$said" || { echo "appstreamcli did not validate"; exit 1; }
unexpected=$(grep -E '^[EWIP]: ' <<<"$said" |
    grep -vE '^W: [^ ]+: url-homepage-missing$|^I: [^ ]+: unknown-tag developer$' || true)
[ -z "$unexpected" ] || { echo "unexpected findings in the metadata:"; echo "$unexpected"; exit 1; }
for element in '<name>Velmarin</name>' '<developer id="org.velmarin">' '<name xml:lang="ru">Вельмарин</name>' \
    '<summary>[A-Za-z0-9 ]+</summary>' '<summary xml:lang="ru">' '<p xml:lang="ru">' \
    'interface is in Russian'; do
    grep -qE "$element" "$metainfo" || { echo "the metadata lacks $element"; exit 1; }
done
# The project has no web site: no address to point anyone to.
if grep -qE 'https?://|<url' "$metainfo"; then
    echo "the metadata points to an address:"; grep -nE 'https?://|<url' "$metainfo"; exit 1
fi

# The manual page renders without complaint.
warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/velmarin.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man page warnings: $warnings"; exit 1; }
echo "installed files check out"
