# The Debian package, made by CPack from the install (cmake/Install.cmake): scripts/package
# builds it into build/package as deepfin_<version>_<arch>.deb. The library dependencies are
# worked out by dpkg-shlibdeps from the binary; what the game only opens at run time is listed.
if(EMSCRIPTEN)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME deepfin)
set(CPACK_PACKAGE_VENDOR "${DEEPFIN_DEVELOPER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian's extended description: lines of at most 80 characters, an empty one for a paragraph.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A single-player 2D arcade game: steer a fish through an underwater arena, eat
food and smaller fish, grow, and avoid or outgrow the others. Every fish
carries a level; when two touch, the higher level eats the lower.

Tap levels, an open arena, a sword arena and their endless versions, with a
shop of fish, crowns and swords, daily rewards, a prize wheel and a holiday
pass. Played with the keyboard, the mouse or a gamepad.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DEEPFIN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time, so dpkg-shlibdeps cannot see them: fontconfig and the font it finds, the
# certificates of the world-time service's HTTPS; gdbus shows reminders on the desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfontconfig1, fonts-dejavu-core, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libglib2.0-bin")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Debian keeps games in /usr/games: the package takes the binary from there (the component
# DebianGame) and everything else of the install (the component Desktop), not bin/.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};DebianGame;/"
                                 "${CMAKE_BINARY_DIR};${PROJECT_NAME};Desktop;/")
include(CPack)
