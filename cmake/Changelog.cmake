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

# A day (YYYY-MM-DD) at noon as mail dates it, weekday and all, as Debian's
# changelog wants it: "Sat, 19 Dec 2026 12:00:00 +0000".
function(velmarin_mail_date day out)
    string(REGEX MATCH "^([0-9]+)-0*([0-9]+)-0*([0-9]+)$" _ "${day}")
    set(year ${CMAKE_MATCH_1})
    set(month ${CMAKE_MATCH_2})
    set(dom ${CMAKE_MATCH_3})
    # Sakamoto's method: 0 is Sunday.
    set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR index "${month} - 1")
    list(GET offsets ${index} offset)
    set(y ${year})
    if(month LESS 3)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${dom}) % 7")
    set(weekdays Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekdays ${weekday} weekday_name)
    list(GET months ${index} month_name)
    if(dom LESS 10)
        set(dom "0${dom}")
    endif()
    set(${out} "${weekday_name}, ${dom} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

# Closes the release that is being read, if any.
macro(velmarin_end_release)
    if(version)
        string(APPEND VELMARIN_METAINFO_RELEASES
            "    <release version=\"${version}\" date=\"${date}\">\n"
            "      <description>\n${english}${russian}      </description>\n"
            "    </release>\n")
        velmarin_mail_date(${date} mail_date)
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
