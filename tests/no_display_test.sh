#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# When the window cannot open, the program says why in one line and exits
# with status 1, with no abort and no core dump. With no display it can
# reach it says so plainly, with no advice to reinstall; any other failure
# is Qt's own account, never blamed on the display.
#   no_display_test.sh PROGRAM
set -uo pipefail
program=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
failures=0

# Each case: a description, a pattern the one line must match, one it must
# not, then the environment to run the program with.
check() {
    local what=$1 expected=$2 forbidden=$3
    shift 3
    local stderr status lines
    stderr=$(env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" "$@" "$program" 2>&1 >/dev/null)
    status=$?
    lines=$(printf '%s\n' "$stderr" | grep -c .)
    # shellcheck disable=SC2053,SC2254  # the arguments are patterns
    if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [[ $stderr != "velmarin: "$expected ]] ||
        [[ $stderr == $forbidden ]]; then
        printf 'FAIL %s: status %s, said:\n%s\n' "$what" "$status" "$stderr"
        failures=$((failures + 1))
    else
        printf 'ok   %s: %s\n' "$what" "$stderr"
    fi
}

# No display to reach: said plainly, with no advice to reinstall.
plainly='*display*' advice='*[Rr]einstall*'
check "no display at all" "$plainly" "$advice"
check "X11 asked for, no display" "$plainly" "$advice" QT_QPA_PLATFORM=xcb
check "an X display nobody serves" "*X display (DISPLAY=:4097) does not answer" "$advice" \
    DISPLAY=:4097
check "a Wayland socket nobody serves" \
    "*Wayland display (WAYLAND_DISPLAY=nobody-here) does not answer" "$advice" \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nobody-here
check "both named, neither served" "$plainly" "$advice" DISPLAY=:4097 WAYLAND_DISPLAY=nobody-here
# A platform that starts with no screen, here the framebuffer with no
# framebuffer device, says so rather than crash.
check "a platform with no screen" "*the linuxfb platform has no screen to open the window on" \
    "$advice" QT_QPA_PLATFORM=linuxfb:fb=/nonexistent

# Other failures, on a display that works: Qt's own account, and no word of
# a display that does not answer.
"$(dirname "$0")/../scripts/xvfb" 3 3>"$runtime/display" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do [ -s "$runtime/display" ] && break; sleep 0.05; done
[ -s "$runtime/display" ] || { echo "FAIL Xvfb did not start"; exit 1; }
display=:$(cat "$runtime/display")
blamed='*does not answer*'
check "an unknown platform plugin" '*"nosuchplatform"*' "$blamed" \
    DISPLAY="$display" QT_QPA_PLATFORM=nosuchplatform
check "a platform's own fatal error" "*platform config file /nonexistent*" "$blamed" \
    DISPLAY="$display" QT_QPA_PLATFORM=offscreen:configfile=/nonexistent

[ "$failures" -eq 0 ]
