# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# What each group of tests needs beyond Qt, GoogleTest and a compiler: a
# group is added only where all of it is found, and the configure step's
# summary says which groups are on and, for those off, what they lack.
# With -DVELMARIN_REQUIRE_EVERY_TEST=ON, as scripts/test configures, a group
# left out fails the configure step instead.
include(FeatureSummary)
option(VELMARIN_REQUIRE_EVERY_TEST "Fail unless every group of tests can run" OFF)

set(VELMARIN_PYTHON /usr/bin/python3 CACHE FILEPATH
    "Python with the AT-SPI, Xlib and Pillow bindings (Debian's own has them)")
set(qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})

# Sets NAME to the program's path, or to a false NOTFOUND, as find_program
# finds it or not; the rest are find_program's own options.
function(velmarin_find_program name program)
    find_program(VELMARIN_${name}_PROGRAM ${program} ${ARGN})
    set(${name} "${VELMARIN_${name}_PROGRAM}" PARENT_SCOPE)
endfunction()

# Sets NAME to whether any file matches the patterns.
function(velmarin_find_file name)
    file(GLOB found ${ARGN})
    set(${name} "${found}" PARENT_SCOPE)
endfunction()

# Sets NAME to whether the program, if there is one, succeeds with the
# arguments: it is how fontconfig tells of a font, and Python of a module.
function(velmarin_find_by_running name program)
    set(found "")
    if(program AND EXISTS "${program}")
        execute_process(COMMAND ${program} ${ARGN} RESULT_VARIABLE status
            OUTPUT_QUIET ERROR_QUIET)
        if(status EQUAL 0)
            set(found ON)
        endif()
    endif()
    set(${name} "${found}" PARENT_SCOPE)
endfunction()

# Helpers that live with the libraries rather than on the PATH:
# at-spi-bus-launcher in libexec, speech-dispatcher's voice modules.
set(library_dirs)
foreach(prefix IN LISTS CMAKE_SYSTEM_PREFIX_PATH)
    list(APPEND library_dirs ${prefix}/libexec ${prefix}/lib/${CMAKE_LIBRARY_ARCHITECTURE}
        ${prefix}/lib)
endforeach()

velmarin_find_program(xvfb Xvfb)
velmarin_find_program(dbus-daemon dbus-daemon)
velmarin_find_program(at-spi-bus-launcher at-spi-bus-launcher PATHS ${library_dirs}
    PATH_SUFFIXES at-spi2-core)
velmarin_find_program(weston weston)
velmarin_find_program(orca orca)
velmarin_find_program(speech-dispatcher speech-dispatcher)
velmarin_find_program(espeak-ng sd_espeak-ng PATHS ${library_dirs}
    PATH_SUFFIXES speech-dispatcher-modules)
velmarin_find_program(brltty brltty)
velmarin_find_program(desktop-file-validate desktop-file-validate)
velmarin_find_program(appstreamcli appstreamcli)
velmarin_find_program(man man)
velmarin_find_program(lintian lintian)
velmarin_find_program(dpkg-shlibdeps dpkg-shlibdeps)
velmarin_find_program(file file)
# The virtual driver that the braille test's display speaks to (Debian 12
# and 13 ship it with brltty; testing, in December 2026, does not).
find_library(VELMARIN_brltty-virtual-driver_LIBRARY brlttybvr PATH_SUFFIXES brltty)
set(brltty-virtual-driver ${VELMARIN_brltty-virtual-driver_LIBRARY})
# Qt's Wayland platform: one plugin for each kind of client buffer before
# Qt 6.10, one for them all since.
velmarin_find_file(qt-wayland ${qt_plugins}/platforms/libqwayland-generic.so
    ${qt_plugins}/platforms/libqwayland.so)
velmarin_find_file(adwaita-style ${qt_plugins}/styles/adwaita*.so)
velmarin_find_file(qt6ct ${qt_plugins}/platformthemes/libqt6ct.so)
velmarin_find_file(qt-russian ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_ru.qm)
velmarin_find_program(fc-list fc-list)
velmarin_find_by_running(dejavu-sans "${fc-list}" --quiet "DejaVu Sans")
velmarin_find_by_running(noto-sans "${fc-list}" --quiet "Noto Sans")
velmarin_find_by_running(noto-sans-myanmar "${fc-list}" --quiet "Noto Sans Myanmar")

velmarin_find_by_running(python-bindings ${VELMARIN_PYTHON} -c "import pyatspi, Xlib, PIL")
velmarin_find_by_running(braille-bindings ${VELMARIN_PYTHON} -c "import brlapi")
set(russian-locale "")
execute_process(COMMAND locale -a OUTPUT_VARIABLE locales ERROR_QUIET)
if(locales MATCHES "ru_RU\\.utf8")
    set(russian-locale ON)
endif()

# velmarin_test_group(GROUP "what it tests" NEED...): sets VELMARIN_TESTS_GROUP.
function(velmarin_test_group group description)
    set(missing)
    foreach(need IN LISTS ARGN)
        if(NOT ${need})
            list(APPEND missing ${need})
        endif()
    endforeach()
    if(missing)
        list(JOIN missing ", " lacking)
        set(description "${description}; off, for want of ${lacking}")
        if(VELMARIN_REQUIRE_EVERY_TEST)
            message(SEND_ERROR "The ${group} tests lack ${lacking}")
        endif()
        set(group_on OFF)
    else()
        set(group_on ON)
    endif()
    set(VELMARIN_TESTS_${group} ${group_on} PARENT_SCOPE)
    add_feature_info("${group} tests" group_on "${description}")
endfunction()

# Widget tests that skip, saying why, without these.
velmarin_test_group(fonts "the fit in a font that lacks the Cyrillic letters"
    noto-sans-myanmar)
velmarin_test_group(russian "Qt's own texts in Russian" qt-russian)
velmarin_test_group(desktop "the window under other styles, fonts and font DPIs"
    dejavu-sans noto-sans adwaita-style qt6ct)
velmarin_test_group(e2e "the real window driven from outside and read through AT-SPI"
    xvfb dbus-daemon at-spi-bus-launcher python-bindings russian-locale)
velmarin_test_group(wayland "the window on a Wayland compositor" xvfb dbus-daemon
    at-spi-bus-launcher python-bindings weston qt-wayland)
velmarin_test_group(orca "a whole game with the Orca screen reader" xvfb dbus-daemon
    at-spi-bus-launcher python-bindings russian-locale orca speech-dispatcher espeak-ng)
velmarin_test_group(braille "a whole game by touch, Orca writing to a braille display" xvfb
    dbus-daemon at-spi-bus-launcher python-bindings russian-locale orca speech-dispatcher
    espeak-ng brltty brltty-virtual-driver braille-bindings)
velmarin_test_group(install "the installed menu entry, metadata and manual page"
    desktop-file-validate appstreamcli man)
velmarin_test_group(package "the Debian package, checked by lintian and opened" lintian
    dpkg-shlibdeps file xvfb dbus-daemon at-spi-bus-launcher python-bindings)
velmarin_test_group(app "what the program says when it cannot open its window" xvfb)

# The page for web browsers is built apart, by scripts/web, which runs these
# tests with VELMARIN_WEB_PAGE naming it, and VELMARIN_AXE naming the
# axe-core it brings from npm; they need nothing until then.
set(VELMARIN_WEB_PAGE "" CACHE PATH "The web page that scripts/web builds, for its tests")
set(VELMARIN_AXE "" CACHE FILEPATH "axe-core's axe.min.js, which checks the page in the browser")
if(VELMARIN_WEB_PAGE)
    set(web-page "")
    if(EXISTS ${VELMARIN_WEB_PAGE}/index.html)
        set(web-page ON)
    endif()
    set(axe-core "")
    if(VELMARIN_AXE AND EXISTS ${VELMARIN_AXE})
        set(axe-core ON)
    endif()
    velmarin_find_program(chromium chromium)
    velmarin_find_program(firefox NAMES firefox-esr firefox)
    velmarin_find_program(tesseract tesseract)
    velmarin_find_by_running(websocket-bindings ${VELMARIN_PYTHON} -c "import websocket, PIL")
    velmarin_find_by_running(tesseract-russian ${tesseract} --list-langs)
    if(tesseract-russian)
        execute_process(COMMAND ${tesseract} --list-langs OUTPUT_VARIABLE languages ERROR_QUIET)
        if(NOT languages MATCHES "\nrus\n")
            set(tesseract-russian "")
        endif()
    endif()
    velmarin_test_group(web "the page played in Chromium and Firefox, and checked by axe-core"
        web-page chromium firefox axe-core websocket-bindings tesseract-russian)
else()
    set(VELMARIN_TESTS_web OFF)
    add_feature_info("web tests" VELMARIN_TESTS_web
        "the page played in browsers; scripts/web --test builds the page and runs them")
endif()
