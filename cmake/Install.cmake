# The game's release form: an install tree under any prefix (relocatable: the game finds its data at
# <prefix>/share/brindlewicks from its own location) and the Debian package and plain archive made from
# it by CPack.
#
#   cmake --install build --prefix /tmp/stage
#   (cd build && cpack -G DEB)      # or -G TGZ
include(GNUInstallDirs)

set(BRINDLEWICKS_APP_ID "com.marrowby.Brindlewicks")
# The date of this version's release, shown in the metainfo and the manual page. It is a fixed value
# (not the build date) so that two builds of one version install the same files.
set(BRINDLEWICKS_RELEASE_DATE "2026-12-26")
set(BRINDLEWICKS_DIST ${CMAKE_SOURCE_DIR}/dist/linux)
set(BRINDLEWICKS_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

configure_file(${BRINDLEWICKS_DIST}/${BRINDLEWICKS_APP_ID}.metainfo.xml.in
               ${BRINDLEWICKS_DIST_OUT}/${BRINDLEWICKS_APP_ID}.metainfo.xml @ONLY)
configure_file(${BRINDLEWICKS_DIST}/brindlewicks.6.in ${BRINDLEWICKS_DIST_OUT}/brindlewicks.6 @ONLY)
configure_file(${BRINDLEWICKS_DIST}/changelog.in ${BRINDLEWICKS_DIST_OUT}/changelog @ONLY)

# Manual page and changelog are installed compressed, as Debian's policy asks (gzip -n: no name or
# time stamp inside, so the bytes do not change from build to build).
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(doc brindlewicks.6 changelog)
  add_custom_command(
    OUTPUT ${BRINDLEWICKS_DIST_OUT}/${doc}.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${BRINDLEWICKS_DIST_OUT}/${doc}
    DEPENDS ${BRINDLEWICKS_DIST_OUT}/${doc}
    VERBATIM)
  list(APPEND BRINDLEWICKS_DIST_FILES ${BRINDLEWICKS_DIST_OUT}/${doc}.gz)
endforeach()
add_custom_target(dist-files ALL DEPENDS ${BRINDLEWICKS_DIST_FILES})

# Games live in <prefix>/games on Debian (and on the PATH there); the game finds its data from it.
install(TARGETS brindlewicks RUNTIME DESTINATION games)
# The cooked package, without the icons folder: those go to the icon theme below. The game's window
# icon is read from the themed copy's sibling in the package, so one small size stays.
install(DIRECTORY ${BRINDLEWICKS_PACKAGE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brindlewicks
        REGEX "/icons/brindlewicks-[0-9]+\\.png$" EXCLUDE
        REGEX "/icons/brindlewicks\\.svg$" EXCLUDE)
install(FILES ${BRINDLEWICKS_PACKAGE_DIR}/icons/brindlewicks-64.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/brindlewicks/icons)
foreach(size 16 32 48 64 128 256 512)
  install(FILES ${BRINDLEWICKS_PACKAGE_DIR}/icons/brindlewicks-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BRINDLEWICKS_APP_ID}.png)
endforeach()
install(FILES ${BRINDLEWICKS_PACKAGE_DIR}/icons/brindlewicks.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${BRINDLEWICKS_APP_ID}.svg)
install(FILES ${BRINDLEWICKS_DIST}/${BRINDLEWICKS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BRINDLEWICKS_DIST_OUT}/${BRINDLEWICKS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${BRINDLEWICKS_DIST_OUT}/brindlewicks.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${BRINDLEWICKS_PACKAGE_DIR}/CREDITS
              ${BRINDLEWICKS_DIST}/copyright ${BRINDLEWICKS_DIST_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brindlewicks)

# Packages. The runtime dependencies of the .deb are read off the installed binary (dpkg-shlibdeps),
# not listed by hand; the fonts the game draws with ship inside its data folder.
set(CPACK_PACKAGE_NAME brindlewicks)
set(CPACK_PACKAGE_VENDOR "Marrowby")
set(CPACK_PACKAGE_CONTACT "Marrowby <support@marrowby.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "spot the differences in cosy-spooky storybook pictures")
set(CPACK_PACKAGE_DESCRIPTION
    "Two copies of a painted storybook picture sit side by side: find what is\n"
    "different between them before the time runs out. 100 levels in 20 rounds,\n"
    "mirrored, black-and-white, timed and snowy levels, hints, a pumpkin pachinko\n"
    "table, a prize room and a parallax 3D view of every finished picture.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.marrowby.com/")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The data is pictures and sounds that are compressed already: gzip is as small as xz here, and quick.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# GL ES comes from whichever driver the machine has; the game needs one, not Mesa in particular, but
# Mesa is what Debian provides.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_GENERATOR DEB TGZ)
# Packaging needs only the game, its package and these files, not every test and benchmark: the
# `packages` target builds those and runs CPack (cpack alone would first build everything).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)
add_custom_target(packages
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making the Debian package and the plain archive"
  VERBATIM)
add_dependencies(packages brindlewicks dist-files)
if(TARGET cook)
  add_dependencies(packages cook)
endif()
