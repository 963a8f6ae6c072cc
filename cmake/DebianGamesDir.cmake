# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# Runs inside cpack, between installing into the staging folder and making
# the package: Debian keeps games in /usr/games rather than /usr/bin.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/velmarin")
if(NOT staged)
    message(FATAL_ERROR "no staged program under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS staged)
    get_filename_component(bin_dir ${program} DIRECTORY)
    get_filename_component(prefix ${bin_dir} DIRECTORY)
    file(MAKE_DIRECTORY ${prefix}/games)
    file(CHMOD ${prefix}/games DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
    file(RENAME ${program} ${prefix}/games/velmarin)
    file(GLOB left_in_bin ${bin_dir}/*)
    if(NOT left_in_bin)
        file(REMOVE_RECURSE ${bin_dir})
    endif()
endforeach()
