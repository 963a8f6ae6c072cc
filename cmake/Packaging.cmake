# A Debian package from the tree: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME velmarin)
set(CPACK_PACKAGE_VENDOR "The Velmarin developers")
# The project has no web site or mail domain of its own; the address is in a
# domain reserved for examples, so that it reaches nobody by mistake.
set(CPACK_PACKAGE_CONTACT "The Velmarin developers <developers@example.org>")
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
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianGamesDir.cmake)
# The summary above makes the first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Velmarin is a small desktop puzzle with a Russian interface. Its window
shows a task, a grid of 33 check boxes without captions and a read-out.
Every box is secretly worth a different power of two, and the boxes sit in
the grid in a scrambled order; the read-out shows the sum of the ticked
boxes. The player finds out what the boxes are worth and ticks exactly the
ones that add up to the number at the end of the task.")

# Debian wants the licence as the package's copyright file and a changelog.
set(changelog ${PROJECT_BINARY_DIR}/changelog)
set(changelog_date "Fri, 18 Dec 2026 12:00:00 +0000")
file(WRITE ${changelog} "velmarin (${PROJECT_VERSION}) unstable; urgency=low

  * Release ${PROJECT_VERSION}.

 -- ${CPACK_PACKAGE_CONTACT}  ${changelog_date}
")
execute_process(COMMAND gzip -9nf ${changelog})
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
    RENAME copyright)

include(CPack)
