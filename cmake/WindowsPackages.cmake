# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# Run by the windows-packages target: installs the program's folder into
# BUILD/NAME, strips it, and makes BUILD/NAME.zip of it and the installer
# BUILD/velmarin-VERSION-setup.exe.
set(folder ${BUILD}/${NAME})
file(REMOVE_RECURSE ${folder})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${folder}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

file(GLOB_RECURSE binaries ${folder}/*.exe ${folder}/*.dll)
foreach(binary IN LISTS binaries)
    execute_process(COMMAND ${STRIP} --strip-unneeded ${binary} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(REMOVE ${BUILD}/${NAME}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${NAME}.zip --format=zip ${NAME}
    WORKING_DIRECTORY ${BUILD} COMMAND_ERROR_IS_FATAL ANY)

# The installer names every file it puts in place, and its uninstaller
# removes those and the folders they leave empty, deepest first. What they
# take, in KiB, goes to the list of installed programs.
file(GLOB_RECURSE files RELATIVE ${folder} ${folder}/*)
list(SORT files)
set(install "")
set(remove "")
set(folders "")
set(size 0)
set(current "-")
foreach(file IN LISTS files)
    file(SIZE ${folder}/${file} bytes)
    math(EXPR size "${size} + ${bytes}")
    get_filename_component(dir ${file} DIRECTORY)
    if(NOT dir STREQUAL current)
        set(current "${dir}")
        string(REPLACE "/" "\\" dir_path "\\${dir}")
        string(REGEX REPLACE "\\\\$" "" dir_path "${dir_path}")
        string(APPEND install "SetOutPath \"$INSTDIR${dir_path}\"\n")
        while(dir)
            list(APPEND folders ${dir})
            get_filename_component(dir ${dir} DIRECTORY)
        endwhile()
    endif()
    string(REPLACE "/" "\\" file_path "${file}")
    string(APPEND install "File \"${folder}/${file}\"\n")
    string(APPEND remove "Delete \"$INSTDIR\\${file_path}\"\n")
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(dir IN LISTS folders)
    string(REPLACE "/" "\\" dir "${dir}")
    string(APPEND remove "RMDir \"$INSTDIR\\${dir}\"\n")
endforeach()
math(EXPR size "(${size} + 1023) / 1024")
file(WRITE ${BUILD}/${NAME}-install.nsh "${install}")
file(WRITE ${BUILD}/${NAME}-remove.nsh "${remove}")

execute_process(COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${VERSION}
        -DFOLDER=${folder} -DFILES=${BUILD}/${NAME} -DICON=${ICON} -DPICTURE=${PICTURE}
        -DSIZE=${size}
        -DOUTFILE=${BUILD}/velmarin-${VERSION}-setup.exe ${INSTALLER}
    COMMAND_ERROR_IS_FATAL ANY)
