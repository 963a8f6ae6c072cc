#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop reads
# from it: the menu entry, the software-centre metadata, the icon and the
# manual page.
#   check_installed.sh BUILD_DIR APP_ID
set -euo pipefail
build_dir=$1 app_id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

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

appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml"

# The manual page renders without complaint.
warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/velmarin.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man page warnings: $warnings"; exit 1; }
echo "installed files check out"
