# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# The folder the program runs from on Windows, as `cmake --install` lays it
# out: the program, Qt's libraries, the plugins it loads and Qt's Russian
# texts, the MinGW runtime, and a qt.conf that has Qt look for them there.
# The target windows-packages makes the zip and the installer of it.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    DESTINATION .)
# The plugins, from where Qt installs them: not every Qt makes them targets
# of its CMake package.
set(qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
install(FILES ${qt_plugins}/platforms/qwindows.dll DESTINATION plugins/platforms)
# The style that draws the controls as Windows does; Qt 6.7 renamed it.
file(GLOB windows_style ${qt_plugins}/styles/qmodernwindowsstyle.dll
    ${qt_plugins}/styles/qwindowsvistastyle.dll)
if(NOT windows_style)
    message(FATAL_ERROR "Qt in ${QT6_INSTALL_PREFIX} has no Windows style")
endif()
install(FILES ${windows_style} DESTINATION plugins/styles)
install(FILES ${PROJECT_SOURCE_DIR}/data/windows/qt.conf ${PROJECT_SOURCE_DIR}/LICENSE
    DESTINATION .)

# The build machine's Qt has the Russian texts of the same Qt.
find_file(VELMARIN_QT_RUSSIAN qtbase_ru.qm PATHS ${QT_HOST_PATH}/share/qt6/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES ${VELMARIN_QT_RUSSIAN} DESTINATION translations)

# The compiler's own runtime, which the program and Qt's libraries link.
set(VELMARIN_MINGW_RUNTIME)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not have ${dll}")
    endif()
    list(APPEND VELMARIN_MINGW_RUNTIME ${path})
endforeach()
install(FILES ${VELMARIN_MINGW_RUNTIME} DESTINATION .)

find_program(VELMARIN_MAKENSIS makensis REQUIRED)
set(package_name velmarin-${PROJECT_VERSION}-win64)
add_custom_target(windows-packages
    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DNAME=${package_name}
        -DVERSION=${PROJECT_VERSION} -DSTRIP=${CMAKE_STRIP} -DMAKENSIS=${VELMARIN_MAKENSIS}
        -DINSTALLER=${PROJECT_SOURCE_DIR}/data/windows/installer.nsi
        -DICON=${PROJECT_SOURCE_DIR}/data/windows/velmarin.ico
        -P ${CMAKE_CURRENT_LIST_DIR}/WindowsPackages.cmake
    DEPENDS velmarin
    BYPRODUCTS ${PROJECT_BINARY_DIR}/${package_name}.zip
        ${PROJECT_BINARY_DIR}/velmarin-${PROJECT_VERSION}-setup.exe
    VERBATIM)
