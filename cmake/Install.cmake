# The desktop install: `cmake --install` lays out the binary in bin/, the menu entry, the icons
# (painted at build time by the game's own art), the AppStream metadata, the manual page
# (written from the --help text) and the package's documents, under GNU install directories.
# The files made at build time are the target deepfin_desktop (part of `all`).
if(EMSCRIPTEN)
  return()
endif()

include(GNUInstallDirs)

# The application's id: the desktop file, the icon and the metadata are named after it.
set(DEEPFIN_APP_ID org.deepfin.Deepfin)
set(DEEPFIN_DEVELOPER "The deepfin developers")
# No real address is known yet: .invalid never reaches anyone. A release sets its own with
# -DDEEPFIN_MAINTAINER="Name <address>".
if(NOT DEFINED DEEPFIN_MAINTAINER)
  set(DEEPFIN_MAINTAINER "${DEEPFIN_DEVELOPER} <maintainers@deepfin.invalid>")
endif()
# The release this version is: its date (YYYY-MM-DD) and one line on it, for the metadata's
# releases and the package's changelog. A new version adds its own.
set(DEEPFIN_RELEASE_DATE 2027-01-04)
set(DEEPFIN_RELEASE_NOTE "First packaged release: a menu entry, icons, metadata, a manual page")
set(DEEPFIN_ICON_SIZES 48 64 128 256 512)

# The release date as RFC 2822 wants it ("Mon, 04 Jan 2027 00:00:00 +0000"), the weekday by
# Zeller's congruence.
if(NOT DEEPFIN_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "DEEPFIN_RELEASE_DATE is YYYY-MM-DD, got '${DEEPFIN_RELEASE_DATE}'")
endif()
set(_dd ${CMAKE_MATCH_3})
math(EXPR _year "${CMAKE_MATCH_1}")
math(EXPR _month "${CMAKE_MATCH_2}")
math(EXPR _day "${CMAKE_MATCH_3}")
set(_y ${_year})
set(_m ${_month})
if(_m LESS 3)
  math(EXPR _m "${_m} + 12")
  math(EXPR _y "${_y} - 1")
endif()
math(EXPR _weekday
     "(${_day} + (13 * (${_m} + 1)) / 5 + ${_y} + ${_y} / 4 - ${_y} / 100 + ${_y} / 400) % 7")
math(EXPR _monthindex "${_month} - 1")
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET _months ${_monthindex} _monthname)
set(_days Sat Sun Mon Tue Wed Thu Fri)
list(GET _days ${_weekday} _dayname)
set(DEEPFIN_RELEASE_DATE_RFC2822 "${_dayname}, ${_dd} ${_monthname} ${_year} 00:00:00 +0000")

set(_desktop ${CMAKE_BINARY_DIR}/desktop)
configure_file(${CMAKE_SOURCE_DIR}/dist/deepfin.desktop.in ${_desktop}/${DEEPFIN_APP_ID}.desktop
               @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/deepfin.metainfo.xml.in
               ${_desktop}/${DEEPFIN_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog.in ${_desktop}/changelog @ONLY)

# The icons, painted by the game's own art into an icon theme's layout.
add_executable(deepfin_icons tools/PaintIcons.cpp)
target_link_libraries(deepfin_icons PRIVATE deepfin_game SDL2::SDL2 SDL2_image::SDL2_image)
set(_icons)
foreach(size ${DEEPFIN_ICON_SIZES})
  list(APPEND _icons ${_desktop}/icons/${size}x${size}/apps/${DEEPFIN_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${_icons}
  COMMAND deepfin_icons ${_desktop}/icons ${DEEPFIN_APP_ID} ${DEEPFIN_ICON_SIZES}
  DEPENDS deepfin_icons
  COMMENT "Painting the desktop icons"
  VERBATIM)

# The manual page from the help text, and the documents compressed as Debian wants them
# (gzip -9, no name or time inside, so the same sources give the same bytes).
add_executable(deepfin_manpage tools/WriteManPage.cpp)
target_link_libraries(deepfin_manpage PRIVATE deepfin_app)
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${_desktop}/deepfin.6.gz
  COMMAND deepfin_manpage ${_desktop}/deepfin.6 ${DEEPFIN_RELEASE_DATE} ${PROJECT_DESCRIPTION}
  COMMAND ${GZIP} -9nf ${_desktop}/deepfin.6
  DEPENDS deepfin_manpage
  COMMENT "Writing the manual page"
  VERBATIM)
add_custom_command(
  OUTPUT ${_desktop}/changelog.gz
  COMMAND ${GZIP} -9nkf ${_desktop}/changelog
  DEPENDS ${_desktop}/changelog
  VERBATIM)
add_custom_target(deepfin_desktop ALL DEPENDS ${_icons} ${_desktop}/deepfin.6.gz
                                              ${_desktop}/changelog.gz)

# `cmake --install` installs the binary (component Runtime) and the desktop files (component
# Desktop); the Debian package has the binary in games/ instead (cmake/Package.cmake).
install(TARGETS deepfin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(TARGETS deepfin RUNTIME DESTINATION games COMPONENT DebianGame EXCLUDE_FROM_ALL)
install(FILES ${_desktop}/${DEEPFIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT Desktop)
install(FILES ${_desktop}/${DEEPFIN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT Desktop)
install(DIRECTORY ${_desktop}/icons/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor
        COMPONENT Desktop)
install(FILES ${_desktop}/deepfin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT Desktop)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${_desktop}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Desktop)
