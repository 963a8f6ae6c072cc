# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# Reads CHANGELOG.md, the one account of the releases, for the software
# centres' metadata, the manual page and the Debian package:
#   VELMARIN_RELEASE_DATE      the newest release's date, YYYY-MM-DD
#   VELMARIN_METAINFO_RELEASES every release as AppStream <release> elements
#   VELMARIN_DEBIAN_CHANGELOG  every release as a Debian changelog entry
# The newest release must be the project's version.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md lines ENCODING UTF-8)
set(VELMARIN_METAINFO_RELEASES "")
set(VELMARIN_DEBIAN_CHANGELOG "")
set(version "")

# Closes the release that is being read, if any.
macro(velmarin_end_release)
    if(version)
        string(APPEND VELMARIN_METAINFO_RELEASES
            "    <release version=\"${version}\" date=\"${date}\">\n"
            "      <description>\n${english}${russian}      </description>\n"
            "    </release>\n")
        # Debian dates an entry as mail does, weekday and all.
        execute_process(COMMAND date -u -R -d "${date} 12:00"
            OUTPUT_VARIABLE mail_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        string(APPEND VELMARIN_DEBIAN_CHANGELOG
            "velmarin (${version}) unstable; urgency=low\n\n${debian}\n"
            " -- ${VELMARIN_CONTACT}  ${mail_date}\n\n")
    endif()
endmacro()

foreach(line IN LISTS lines)
    if(line MATCHES "^## ([0-9.]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
        velmarin_end_release()
        set(version ${CMAKE_MATCH_1})
        set(date ${CMAKE_MATCH_2})
        if(NOT VELMARIN_RELEASE_DATE)
            if(NOT version VERSION_EQUAL PROJECT_VERSION)
                message(FATAL_ERROR "CHANGELOG.md's newest release is ${version}, "
                    "the project's version ${PROJECT_VERSION}")
            endif()
            set(VELMARIN_RELEASE_DATE ${date})
        endif()
        set(english "")
        set(russian "")
        set(debian "")
    elseif(version AND line MATCHES "^- (.+) / (.+)$")
        string(APPEND english "        <p>${CMAKE_MATCH_1}</p>\n")
        string(APPEND russian "        <p xml:lang=\"ru\">${CMAKE_MATCH_2}</p>\n")
        string(APPEND debian "  * ${CMAKE_MATCH_1}\n")
    endif()
endforeach()
velmarin_end_release()
if(NOT VELMARIN_RELEASE_DATE)
    message(FATAL_ERROR "CHANGELOG.md names no release")
endif()
