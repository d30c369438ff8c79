# Installing the program as a desktop program, and its Debian package (cpack -G DEB from the
# build folder): the window program and the tool in /usr/bin, the desktop entry, the icons in the
# hicolor theme, and the type of application files (.wzt) with the window program as its handler.
include(GNUInstallDirs)

set(WZT_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)

install(TARGETS wzt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET wzt-generator)
  install(TARGETS wzt-generator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${WZT_DESKTOP_DIR}/wzt-generator.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${WZT_DESKTOP_DIR}/wzt-generator-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME wzt-generator.xml)

# Icons: the drawings themselves, and pictures at the usual sizes rendered from them where
# rsvg-convert is at hand (desktops that cannot scale a drawing take these).
set(WZT_ICON_THEME ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(WZT_ICONS "wzt-generator|apps" "application-x-wzt|mimetypes")
find_program(RSVG_CONVERT rsvg-convert)
set(WZT_RENDERED_ICONS)
foreach(entry IN LISTS WZT_ICONS)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 icon)
  list(GET entry 1 context)
  install(FILES ${WZT_DESKTOP_DIR}/icons/${icon}.svg DESTINATION ${WZT_ICON_THEME}/scalable/${context})
  if(RSVG_CONVERT)
    foreach(size 16 22 24 32 48 64 128 256)
      set(picture ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${icon}.png)
      add_custom_command(OUTPUT ${picture}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${picture} ${WZT_DESKTOP_DIR}/icons/${icon}.svg
        DEPENDS ${WZT_DESKTOP_DIR}/icons/${icon}.svg VERBATIM)
      list(APPEND WZT_RENDERED_ICONS ${picture})
      install(FILES ${picture} DESTINATION ${WZT_ICON_THEME}/${size}x${size}/${context})
    endforeach()
  endif()
endforeach()
add_custom_target(wzt_icons ALL DEPENDS ${WZT_RENDERED_ICONS})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wzt-generator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Generator Wniosków WZT")
set(CPACK_PACKAGE_CONTACT "Generator Wniosków WZT <wzt@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Generator Wniosków WZT - wnioski o dofinansowanie z funduszu DORVA")
set(CPACK_PACKAGE_DESCRIPTION
    "Program, w którym organizacja pozarządowa przygotowuje wniosek o dofinansowanie w konkursie nr 4\n"
    "funduszu DORVA, oraz narzędzie wiersza poleceń wzt do plików wniosków (.wzt).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link are found by dpkg-shlibdeps; Qt's platform plugins are loaded
# at run time, so no link names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Polish dictionary is read at run time (libhunspell itself is found by dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, hunspell-pl")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, tango-icon-theme")
include(CPack)
