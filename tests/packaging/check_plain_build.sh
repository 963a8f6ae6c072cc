#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# A plain build, as distributions make it, with no tests: it needs only Qt
# and a compiler, and looks for neither GoogleTest nor Google Benchmark.
#   check_plain_build.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

cmake -S "$source_dir" -B "$build" -DBUILD_TESTING=OFF >/dev/null
looked_for=$(grep -E '^(GTest|benchmark)_DIR:' "$build/CMakeCache.txt" || true)
[ -z "$looked_for" ] || { echo "a build without tests looked for:"; echo "$looked_for"; exit 1; }
cmake --build "$build" --parallel "$(nproc)" --target velmarin >/dev/null
[ -x "$build/app/velmarin" ] || { echo "the plain build made no program"; exit 1; }
echo "the plain build needs only Qt"
