#!/usr/bin/env bash
# With no display it can reach, the program says so in one line and exits
# with status 1: no abort, no core dump, no advice to reinstall.
#   no_display_test.sh PROGRAM
set -uo pipefail
program=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
failures=0

# Each case: a description, then the environment to run the program with.
check() {
    local what=$1
    shift
    local stderr status lines
    stderr=$(env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" "$@" "$program" 2>&1 >/dev/null)
    status=$?
    lines=$(printf '%s\n' "$stderr" | grep -c .)
    if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [[ $stderr != "velmarin: "*display* ]] ||
        [[ $stderr == *[Rr]einstall* ]]; then
        printf 'FAIL %s: status %s, said:\n%s\n' "$what" "$status" "$stderr"
        failures=$((failures + 1))
    else
        printf 'ok   %s: %s\n' "$what" "$stderr"
    fi
}

check "no display at all"
check "X11 asked for, no display" QT_QPA_PLATFORM=xcb
check "an X display nobody serves" DISPLAY=:4097
check "a Wayland socket nobody serves" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nobody-here
check "both named, neither served" DISPLAY=:4097 WAYLAND_DISPLAY=nobody-here

[ "$failures" -eq 0 ]
