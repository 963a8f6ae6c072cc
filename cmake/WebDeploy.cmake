# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# What a web server serves: the page of data/web/, the program as
# velmarin.wasm with its velmarin.js, Qt's loader, each also compressed with
# brotli and gzip for servers that send files as they find them, and the
# licences of everything in the program. The target web-package lays them
# out in page/ and makes the zip of it.
find_program(VELMARIN_BROTLI brotli REQUIRED)
find_program(VELMARIN_GZIP gzip REQUIRED)
# The notices of what is linked into the program, as Debian gives them for
# the source it was built from: Qt's, saved with Qt, and emscripten's, for
# its C and C++ runtimes.
find_file(VELMARIN_QT_NOTICE copyright PATHS ${QT6_INSTALL_PREFIX}/share/doc/qt6-base
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(VELMARIN_QT_LOADER qtloader.js PATHS ${QT6_INSTALL_PREFIX}/plugins/platforms
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(package_name velmarin-${PROJECT_VERSION}-web)
add_custom_target(web-package
    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DNAME=${package_name}
        -DPAGE=${PROJECT_SOURCE_DIR}/data/web/index.html -DLOADER=${VELMARIN_QT_LOADER}
        -DPROGRAM=$<TARGET_FILE:velmarin> -DBROTLI=${VELMARIN_BROTLI} -DGZIP=${VELMARIN_GZIP}
        "-DNOTICES=${PROJECT_SOURCE_DIR}/LICENSE|velmarin.txt|${VELMARIN_QT_NOTICE}|qt6-base.txt|/usr/share/doc/emscripten/copyright|emscripten.txt"
        -P ${CMAKE_CURRENT_LIST_DIR}/WebPackage.cmake
    DEPENDS velmarin
    BYPRODUCTS ${PROJECT_BINARY_DIR}/${package_name}.zip
    VERBATIM)

# The floor of benchmarks/web_page.py: a bare Qt window of the same controls,
# built and loaded alike.
qt_add_executable(velmarin_bare_controls ${PROJECT_SOURCE_DIR}/benchmarks/bare_controls.cpp)
target_link_libraries(velmarin_bare_controls PRIVATE velmarin_ui velmarin_warnings)
set_target_properties(velmarin_bare_controls PROPERTIES QT_WASM_EXTRA_EXPORTED_METHODS ENV)
