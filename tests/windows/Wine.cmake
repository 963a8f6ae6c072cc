# The tests built for Windows run under Wine, in a Wine prefix of the
# build's own, with Qt's libraries and the MinGW runtime on Wine's path.
find_program(VELMARIN_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(VELMARIN_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(VELMARIN_WINEPREFIX ${PROJECT_BINARY_DIR}/wine)
set(wine_path ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
foreach(dll IN LISTS VELMARIN_MINGW_RUNTIME)
    get_filename_component(dir ${dll} DIRECTORY)
    list(APPEND wine_path ${dir})
endforeach()
list(REMOVE_DUPLICATES wine_path)
# Wine names the build machine's files from its drive Z:.
list(TRANSFORM wine_path PREPEND "Z:")
list(JOIN wine_path "\\;" VELMARIN_WINEPATH)
string(REPLACE "/" "\\\\" VELMARIN_WINEPATH "${VELMARIN_WINEPATH}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_CURRENT_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_BINARY_DIR}/wine-run)
