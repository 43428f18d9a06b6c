# What "cmake --install" puts where, and the Debian package "cpack -G DEB" makes of it.
# lib/sorbenix is the program directory: the programs (with the demo phone's theme setup) and the files the idle screen finds
# beside its executable (appDir). bin/ starts them from there; share/ holds the demo phone the
# simulator's launcher copies, the desktop entry, the icon and the package's documents.
include(GNUInstallDirs)
set(SORBENIX_PROGRAM_DIR lib/sorbenix)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS sorbenix ezxphone ezxthemesetup ezxstandin RUNTIME DESTINATION ${SORBENIX_PROGRAM_DIR})
# The phone's window server, where Qt's compositor was there to build it; its clients draw
# through Qt's Wayland platform plugin.
if(SORBENIX_WINDOW_SERVER)
  install(TARGETS ezxscreen RUNTIME DESTINATION ${SORBENIX_PROGRAM_DIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${SORBENIX_PROGRAM_DIR})
install(PROGRAMS ${packaging}/sorbenix ${packaging}/sorbenix-phone DESTINATION ${CMAKE_INSTALL_BINDIR})
# ezxphone finds its files through /proc/self/exe, so a link is enough for it.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
file(CREATE_LINK ../${SORBENIX_PROGRAM_DIR}/ezxphone ${CMAKE_BINARY_DIR}/packaging/ezxphone SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/ezxphone DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sim/root/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sorbenix/phone)
# The keypad's key map for a framebuffer device (sorbenix(1) says how it is used).
install(FILES ${packaging}/keypad.kmap DESTINATION ${CMAKE_INSTALL_DATADIR}/sorbenix)
install(FILES ${packaging}/sorbenix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/sorbenix.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages and the changelog go compressed, reproducibly (no name or time in the header).
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${changelog}
  "sorbenix (${PROJECT_VERSION}) unstable; urgency=low\n\n"
  "  * Built from the Sorbenix sources.\n\n"
  " -- Sorbenix developers <sorbenix@users.noreply.example>  ${changelog_date}\n")
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(file ${changelog} ${packaging}/sorbenix.1 ${packaging}/ezxphone.1 ${packaging}/sorbenix-phone.1)
  get_filename_component(name ${file} NAME)
  set(gz ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${GZIP} -9nc ${file} > ${gz}
    DEPENDS ${file})
  list(APPEND compressed ${gz})
endforeach()
add_custom_target(sorbenix_packaging ALL DEPENDS ${compressed})
list(POP_FRONT compressed changelog_gz)
install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${changelog_gz} ${packaging}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sorbenix)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorbenix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Sorbenix developers <sorbenix@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "skinnable idle screen for EZX phones, with a phone simulator")
set(CPACK_PACKAGE_DESCRIPTION "Sorbenix is the idle screen (home screen) of phones of the EZX
platform: wallpaper, analog and image clocks, calendar, notes, a bar of
shortcuts, system figures and the track the music player plays, in skins
a user can make.

This package runs it on a PC in a 240 x 320 window: sorbenix-phone starts
the phone simulator (ezxphone) with a demo phone and the idle screen, and
ezxphone drives the phone from a terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the programs (dpkg-shlibdeps); what Qt loads at run time and what the
# launcher runs are named here: the window-system plugins, a font, the session bus.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core | fonts-freefont-ttf, dbus-daemon")
if(SORBENIX_WINDOW_SERVER)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-wayland")
endif()
include(CPack)
