# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# The tests built for Windows run under Wine, in a Wine prefix of the
# build's own. Each is one file, with Qt and the compiler's runtime in it.
find_program(VELMARIN_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(VELMARIN_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(VELMARIN_WINEPREFIX ${PROJECT_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_CURRENT_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_BINARY_DIR}/wine-run)

# The tests take Qt's Russian texts from the build tree.
file(COPY ${VELMARIN_QT_RUSSIAN} DESTINATION ${PROJECT_BINARY_DIR}/translations)
file(GENERATE OUTPUT $<TARGET_FILE_DIR:main_window_test>/qt.conf CONTENT "[Paths]
Translations = Z:${PROJECT_BINARY_DIR}/translations
")

# Windows has none of the fonts that the tests are written for: they load
# them from the build machine's own files, which Wine shows on its drive Z:.
set(VELMARIN_TEST_FONTS)
foreach(font dejavu/DejaVuSans.ttf noto/NotoSans-Regular.ttf noto/NotoSansMyanmar-Regular.ttf)
    unset(file CACHE)
    find_file(file ${font} PATHS /usr/share/fonts/truetype NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
        REQUIRED)
    list(APPEND VELMARIN_TEST_FONTS Z:${file})
endforeach()
unset(file CACHE)
list(JOIN VELMARIN_TEST_FONTS "|" VELMARIN_TEST_FONTS)
