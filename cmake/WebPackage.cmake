# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# Run by the web-package target (web/CMakeLists.txt): lays out BUILD/page
# from FILES and NOTICES, and zips it, in a folder NAME, as BUILD/NAME.zip.
set(page ${BUILD}/page)
file(REMOVE_RECURSE ${page})
string(REPLACE "|" ";" files "${FILES}")
file(COPY ${files} DESTINATION ${page})

file(MAKE_DIRECTORY ${page}/licenses)
string(REPLACE "|" ";" notices "${NOTICES}")
while(notices)
    list(POP_FRONT notices notice name)
    if(NOT EXISTS ${notice})
        message(FATAL_ERROR "The notice ${name} is not at ${notice}")
    endif()
    file(COPY_FILE ${notice} ${page}/licenses/${name} ONLY_IF_DIFFERENT)
endwhile()

# Each file a browser fetches, compressed beforehand at the strongest
# settings, beside the file itself.
file(GLOB served LIST_DIRECTORIES false ${page}/*)
foreach(file IN LISTS served)
    execute_process(COMMAND ${BROTLI} --best --keep --force ${file} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${GZIP} --best --keep --force --no-name ${file}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(staging ${BUILD}/package/${NAME})
file(REMOVE_RECURSE ${BUILD}/package)
file(COPY ${page}/ DESTINATION ${staging})
file(REMOVE ${BUILD}/${NAME}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${BUILD}/${NAME}.zip --format=zip ${NAME}
    WORKING_DIRECTORY ${BUILD}/package COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${BUILD}/package)
