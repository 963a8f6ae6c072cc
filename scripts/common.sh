# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# Shared by the scripts in this folder: installing what they need and
# building the program. Meant to be sourced, not run.
# shellcheck shell=bash
# The lists of packages are for the scripts that source this.
# shellcheck disable=SC2034

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The build folder of a configure preset, as CMakePresets.json names it.
preset_dir() {
    # shellcheck disable=SC2016  # ${sourceDir} is the presets' own, not the shell's
    sed -n '/"name": "'"$1"'"/,/binaryDir/s|.*"binaryDir": "${sourceDir}/\([^"]*\)".*|\1|p' \
        "$repo_root/CMakePresets.json"
}

say() { printf '%s\n' "$*" >&2; }

# Installs whichever of the given Debian packages are missing, through sudo
# when not run as root, showing how much apt fetches and how far it has got.
# Where there is no dpkg, says what to install and stops.
need_packages() {
    local missing=() package
    if ! command -v dpkg-query >/dev/null; then
        say "This is not a Debian system: install the equivalents of these Debian packages, then"
        say "run $0 again with them on the PATH: $*"
        exit 1
    fi
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    say "Installing ${missing[*]}..."
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { say "Need root or sudo to install ${missing[*]}."; exit 1; }
        as_root=(sudo)
    fi
    say "  reading the archive's package lists"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq </dev/null
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 apt-get install -y -q \
        --no-install-recommends -o APT::Status-Fd=1 "${missing[@]}" </dev/null | apt_progress
}

# Turns apt-get's output and status lines into a few lines of progress: what
# it will fetch, then every tenth of fetching and of installing.
apt_progress() {
    awk -F: '
        /^Need to get|newly installed/ { print "  " $0; fflush() }
        $1 == "dlstatus" || $1 == "pmstatus" {
            phase = $1 == "dlstatus" ? "fetching" : "installing"
            step = int($3 / 10)
            if (phase != shown || step > last) {
                printf "  %s: %d%%\n", phase, step * 10; fflush()
                shown = phase; last = step
            }
        }' >&2
}

# What builds and runs the program. Qt's own translations give the toolkit's
# texts (the read-out's menu) in Russian.
player_packages=(cmake make g++ qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
    qt6-translations-l10n)
# What builds the tests and benchmarks too.
build_packages=("${player_packages[@]}" libgtest-dev libbenchmark-dev)
# What it takes to show the window on a virtual display, play it from
# outside and photograph it: X input and the accessibility bus.
virtual_display_packages=(xvfb python3 python3-pyatspi python3-xlib python3-pil at-spi2-core dbus-daemon)
# What else the end-to-end tests use: a Wayland compositor, and libdbus's
# Python bindings, for a client on the bus that never answers.
end_to_end_packages=(qt6-wayland weston python3-dbus)
# Desktops unlike the development machine's: another widget style, another
# default font, and fonts given in pixels by qt6ct's settings; fontconfig's
# fc-list tells the build which fonts the machine has.
desktop_packages=(adwaita-qt6 fonts-noto-core qt6ct fontconfig)
# The real screen reader and its voice, with Russian for its own words, and
# brltty to give it a braille display.
screen_reader_packages=(orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng locales brltty
    python3-brlapi)
# What checks the installed files and makes and checks the Debian package
# (CPack's DEB generator reads the binaries' dependencies with file and
# dpkg-shlibdeps).
packaging_packages=(desktop-file-utils appstream man-db dpkg-dev file lintian)
# What builds the program for Windows: MinGW-w64, the build machine's own Qt
# tools, the source of Qt and of GoogleTest, and the installer's maker.
windows_packages=(cmake ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev qt6-translations-l10n
    dpkg-dev xz-utils patch googletest nsis python3)
# What runs it under Wine on a virtual display, reads its window and its
# text; the fonts that the widget tests name.
wine_packages=(wine wine64 fonts-wine xvfb python3 python3-xlib python3-pil tesseract-ocr
    tesseract-ocr-rus xclip fonts-dejavu-core fonts-noto-core)
# What builds the page for web browsers: emscripten, and what compresses
# the page's files.
web_packages=(cmake ninja-build emscripten brotli)
# What plays the page in browsers and reads it: Chromium, driven over its
# DevTools protocol, Firefox, driven over WebDriver BiDi, the OCR that
# reads the task from its pixels.
browser_packages=(chromium firefox-esr python3 python3-websocket python3-pil tesseract-ocr
    tesseract-ocr-rus fonts-dejavu-core)
# Where Debian keeps what these scripts use: the Node.js modules that its
# packages bring, GoogleTest's source (googletest), and the build machine's
# CMake packages (those of the host Qt's tools), in its multiarch folder.
debian_node_modules=/usr/share/nodejs
debian_googletest_source=/usr/src/googletest
debian_cmake_packages() { echo "/usr/lib/$(dpkg-architecture -qDEB_BUILD_MULTIARCH)/cmake"; }
# The version of axe-core that checks the page in the browser.
axe_core_version=4.10
lint_packages=(clang clang-format clang-tidy flake8 shellcheck git)

# Fetches the release's qt6-base source, VERSION, into FOLDER, from the
# archive the machine already uses, through a list of source archives of its
# own: the machine's apt settings are left as they are. Applies the given
# fixes in turn, and prints the source's folder.
#   patched_qt_source VERSION FOLDER [PATCH...]
patched_qt_source() {
    local version=$1 folder=$2 apt=$2/apt patch
    shift 2
    say "Fetching Debian's qt6-base $version source..."
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
    # shellcheck disable=SC2016  # apt's own placeholders, not the shell's
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
        sort -u | sed 's/^/deb-src /' >"$apt/sources.list"
    # apt fetches as its own user, which needs to write here.
    [ "$(id -u)" -eq 0 ] && chown _apt "$folder"
    local options=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o Debug::NoLocking=true)
    apt-get "${options[@]}" -qq update
    (cd "$folder" && apt-get "${options[@]}" -qq source "qt6-base=$version" >/dev/null)
    for patch in "$@"; do
        patch --quiet --forward --strip 1 --directory "$folder"/qt6-base-*/ <"$patch" >&2
    done
    echo "$folder"/qt6-base-*/
}

# Whether this machine runs the given Debian release, such as 12.
debian_release_is() {
    # shellcheck source=/dev/null
    [ "$(. /etc/os-release && echo "$VERSION_ID")" = "$1" ]
}

# Runs one of these scripts in a fresh Debian 13 root (scripts/in-debian, as
# root) on the commit checked out, and hands back the folder of PRESET that
# it builds there, as BUILD_DIR here.
#   in_debian_13 PRESET BUILD_DIR SCRIPT [ARGUMENT...]
in_debian_13() {
    local preset=$1 build_dir=$2 as_root=()
    shift 2
    say "Building commit $(git -C "$repo_root" rev-parse --short HEAD) in a Debian 13 root..."
    [ -z "$(git -C "$repo_root" status --porcelain --untracked-files=no)" ] ||
        say "(changes not committed are left out)"
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" env CI="${CI:-}" VELMARIN_ROOT_BUILD="$(preset_dir "$preset")" \
        VELMARIN_ROOT_BUILD_TO="$build_dir" "$repo_root/scripts/in-debian" trixie "$@"
}

# Runs a long command quietly, its output kept in LOG; shows the end of it
# should the command fail, and stops.
#   logged LOG COMMAND...
logged() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
}

# Generates the given glibc locale, such as ru_RU.UTF-8, unless it is there.
need_locale() {
    local locale=$1 as_root=()
    locale -a 2>/dev/null | grep -qix "${locale/UTF-8/utf8}" && return 0
    say "Generating the $locale locale..."
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    "${as_root[@]}" sed -i "s/^# *\($locale .*\)/\1/" /etc/locale.gen
    grep -q "^$locale " /etc/locale.gen ||
        printf '%s UTF-8\n' "$locale" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    "${as_root[@]}" locale-gen >/dev/null
}

# Configures a build folder with a preset of CMakePresets.json (preset, by
# default developer) and any extra CMake arguments in extra_cmake_args, then
# builds the given targets, or everything. The folder is the preset's own
# unless build_dir names another.
preset=developer
extra_cmake_args=()
build_dir=${VELMARIN_BUILD_DIR:-}
# shellcheck disable=SC2120  # with no targets it builds everything
configure_and_build() {
    build_dir=${build_dir:-$repo_root/$(preset_dir "$preset")}
    (cd "$repo_root" && cmake --preset "$preset" -B "$build_dir" "${extra_cmake_args[@]}") >/dev/null
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
}

# Runs ctest with the given arguments. Whenever ctest has printed nothing for
# 15 s, says which tests are still running, so that a long test is never a
# long silence.
run_tests() {
    local line pending=""
    local -A running=()
    ctest "$@" | while true; do
        if IFS= read -r -t 15 line; then
            line=$pending$line pending=""
            printf '%s\n' "$line"
            if [[ $line =~ ^\ *Start\ +[0-9]+:\ ([^ ]+) ]]; then
                running[${BASH_REMATCH[1]}]=1
            elif [[ $line =~ Test\ +#[0-9]+:\ ([^ ]+) ]]; then
                unset "running[${BASH_REMATCH[1]}]"
            fi
        elif [ $? -gt 128 ]; then
            # Timed out; what came of a line so far is kept for the rest of it.
            pending+=$line
            [ ${#running[@]} -eq 0 ] || say "    ... still running: ${!running[*]}"
        else
            break
        fi
    done
    return "${PIPESTATUS[0]}"
}
