# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# What a Windows player gets, as `cmake --install` lays it out: velmarin.exe,
# one file with Qt, its plugins, its Russian texts and the compiler's runtime
# linked in, beside the licences of everything in it. The target
# windows-packages makes the zip and the installer of it.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

# The parts of Qt written by others that the program holds, by their Ids in
# Qt's own account of them (windows.notices holds the list to what the
# program's link keeps): FreeType, HarfBuzz, PCRE2, zlib, libpng, the D3D12
# Memory Allocator of Qt's Direct3D 12 drawing, Apache Tika's MIME
# definitions and the rest.
set(VELMARIN_QT_PARTS_INSIDE
    blake2 d3d12memoryallocator doubleconversion easing freetype freetype-bdf freetype-pcf
    freetype-zlib grayraster harfbuzz-ng icc-srgb-color-profile libpng md4 md4c md5 pcre2
    pcre2-sljit rfc6234 rhi-miniengine-d3d12-mipmap sha1 sha3_endian sha3_keccak siphash
    smooth-scaling-algorithm tika-mimetypes tinycbor unicode-character-database unicode-cldr
    webgradients xserverhelper zlib)

# The notices of what is linked into the program, each as Debian gives it for
# the source it was built from: Qt's, saved with the cross-built Qt and told
# to the parts above, and MinGW-w64's and GCC's for the C and C++ runtimes.
# Debian's files name the common licences by their path on a Debian system;
# the texts named go beside them, so that the folder is whole on a machine
# without that path.
set(qt_doc ${QT6_INSTALL_PREFIX}/share/doc/qt6-base)
find_program(VELMARIN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    REQUIRED)
set(VELMARIN_QT_NOTICE ${PROJECT_BINARY_DIR}/licenses/qt6-base.txt)
execute_process(COMMAND ${VELMARIN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/windows_notices.py
    ${qt_doc}/copyright ${qt_doc}/attributions ${VELMARIN_QT_NOTICE} ${VELMARIN_QT_PARTS_INSIDE}
    COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/windows_notices.py)
set(notices qt6-base ${VELMARIN_QT_NOTICE} mingw-w64 /usr/share/doc/mingw-w64-common/copyright
    gcc /usr/share/doc/gcc-mingw-w64-base/copyright)
set(common_licenses)
while(notices)
    list(POP_FRONT notices name notice)
    if(NOT EXISTS ${notice})
        message(FATAL_ERROR "The notice of ${name} is not at ${notice}")
    endif()
    install(FILES ${notice} DESTINATION licenses RENAME ${name}.txt)
    file(STRINGS ${notice} references REGEX "/usr/share/common-licenses/")
    string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9+.-]*[A-Za-z0-9+-]" references
        "${references}")
    list(APPEND common_licenses ${references})
endwhile()
list(REMOVE_DUPLICATES common_licenses)
foreach(license IN LISTS common_licenses)
    get_filename_component(name ${license} NAME)
    # Some are links to the version they stand for; the text is installed.
    file(REAL_PATH ${license} text)
    install(FILES ${text} DESTINATION licenses RENAME ${name}.txt)
endforeach()

# Qt's exact source, for the LGPL: Debian's source package of the version
# that scripts/windows built, and the fixes it applied (VELMARIN_QT_PATCHES,
# in turn), shipped beside it.
if(NOT VELMARIN_QT_SOURCE_VERSION)
    message(FATAL_ERROR "VELMARIN_QT_SOURCE_VERSION names the version of Debian's qt6-base "
        "source that the Qt built in comes from; scripts/windows gives it")
endif()
string(REPLACE "+" "%2B" VELMARIN_QT_SOURCE_URL_VERSION ${VELMARIN_QT_SOURCE_VERSION})
set(VELMARIN_QT_PATCH_LIST)
foreach(patch IN LISTS VELMARIN_QT_PATCHES)
    get_filename_component(name ${patch} NAME)
    string(APPEND VELMARIN_QT_PATCH_LIST "  qt6-base-patches/${name}\n")
endforeach()
install(FILES ${VELMARIN_QT_PATCHES} DESTINATION licenses/qt6-base-patches)
# For Windows' Notepad and `type`: CRLF, and UTF-8 said by its mark.
set(readme ${PROJECT_SOURCE_DIR}/data/windows/README.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
file(READ ${readme} text)
string(CONFIGURE "${text}" text @ONLY)
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 utf8_mark)
file(WRITE ${PROJECT_BINARY_DIR}/licenses/README.txt "${utf8_mark}${text}")
install(FILES ${PROJECT_BINARY_DIR}/licenses/README.txt DESTINATION licenses)

find_program(VELMARIN_MAKENSIS makensis REQUIRED)
set(package_name velmarin-${PROJECT_VERSION}-win64)
add_custom_target(windows-packages
    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DNAME=${package_name}
        -DVERSION=${PROJECT_VERSION} -DSTRIP=${CMAKE_STRIP} -DMAKENSIS=${VELMARIN_MAKENSIS}
        -DINSTALLER=${PROJECT_SOURCE_DIR}/data/windows/installer.nsi
        -DICON=${PROJECT_SOURCE_DIR}/data/windows/velmarin.ico
        -DPICTURE=${PROJECT_SOURCE_DIR}/data/windows/installer.bmp
        -P ${CMAKE_CURRENT_LIST_DIR}/WindowsPackages.cmake
    DEPENDS velmarin
    BYPRODUCTS ${PROJECT_BINARY_DIR}/${package_name}.zip
        ${PROJECT_BINARY_DIR}/velmarin-${PROJECT_VERSION}-setup.exe
    VERBATIM)
