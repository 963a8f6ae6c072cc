# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
# A Debian package from the tree: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME velmarin)
set(CPACK_PACKAGE_VENDOR "The Velmarin developers")
set(CPACK_PACKAGE_CONTACT ${VELMARIN_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle of 33 check boxes with hidden values")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit's texts in Russian; without them the program runs with those
# few texts in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The folders that CPack makes itself, as those that the install makes.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianGamesDir.cmake)
# The summary above makes the first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Velmarin is a small desktop puzzle with a Russian interface. Its window
shows a task, a grid of 33 check boxes without captions and a read-out.
Every box is secretly worth a number of its own, and the boxes sit in the
grid in a scrambled order; the read-out shows the sum of the ticked boxes.
The player finds out what the boxes are worth and ticks exactly the ones
that add up to the number at the end of the task.")

# Debian wants the licence as the package's copyright file and a changelog.
set(changelog ${PROJECT_BINARY_DIR}/changelog)
string(STRIP "${VELMARIN_DEBIAN_CHANGELOG}" entries)
file(WRITE ${changelog} "${entries}\n")
execute_process(COMMAND gzip -9nf ${changelog})
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
    RENAME copyright)

# What lintian is to overlook in the package, with the reason in the file.
# Its one finding is lintian's from Debian 13 on; Debian 12's lintian knows
# no such finding, and would count the override against the package.
find_program(VELMARIN_LINTIAN_EXPLAIN_TAGS lintian-explain-tags)
if(VELMARIN_LINTIAN_EXPLAIN_TAGS)
    execute_process(COMMAND ${VELMARIN_LINTIAN_EXPLAIN_TAGS} appstream-metadata-validation-failed
        RESULT_VARIABLE unknown_tag OUTPUT_QUIET ERROR_QUIET)
    if(unknown_tag EQUAL 0)
        install(FILES ${PROJECT_SOURCE_DIR}/data/lintian/velmarin
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
    endif()
endif()

include(CPack)
