# The desktop game installed as Debian lays out games, and its .deb through CPack:
#   games/orbelune                   the program
#   share/games/orbelune/assets      what it loads, found from the program's own place
#   share/games/orbelune/assets@2x   its pictures for high-density screens (and @3x)
#   share/applications, share/metainfo, share/icons/hicolor, share/man/man6, share/doc/orbelune
# scripts/package.sh builds the package from the release build and checks it.

set(ORBELUNE_APP_ID org.orbelune.Orbelune)
set(ORBELUNE_MAINTAINER "Orbelune developers <developers@orbelune.example>"
    CACHE STRING "Maintainer named in the Debian package")
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS orbelune RUNTIME DESTINATION games)
install(DIRECTORY assets/ DESTINATION share/games/orbelune/assets)
foreach(set assets@2x assets@3x)
  install(DIRECTORY ${set}/ DESTINATION share/games/orbelune/${set})
endforeach()
install(FILES ${packaging}/${ORBELUNE_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${packaging}/${ORBELUNE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${packaging}/icons/${size}x${size}/orbelune.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${packaging}/icons/scalable/orbelune.svg DESTINATION share/icons/hicolor/scalable/apps)

# Manual and changelog go in compressed, as Debian wants them: best compression, no time
# stamp in the header, so the same sources give the same package.
foreach(doc orbelune.6 changelog)
  add_custom_command(OUTPUT ${staged}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}
    COMMAND gzip -9nc ${packaging}/${doc} > ${staged}/${doc}.gz
    DEPENDS ${packaging}/${doc} VERBATIM)
  list(APPEND compressed_docs ${staged}/${doc}.gz)
endforeach()
add_custom_target(orbelune_docs ALL DEPENDS ${compressed_docs})
install(FILES ${staged}/orbelune.6.gz DESTINATION share/man/man6)
install(FILES ${staged}/changelog.gz DESTINATION share/doc/orbelune)

# The bitmap fonts are drawn from Comfortaa: its licence travels with them, taken word for
# word from the face's own Debian package.
set(comfortaa_copyright /usr/share/doc/fonts-comfortaa/copyright)
set(COMFORTAA_LICENSE "License: OFL-1.1\n (see ${comfortaa_copyright})")
if(EXISTS ${comfortaa_copyright})
  file(READ ${comfortaa_copyright} text)
  string(FIND "${text}" "\nLicense: OFL-1.1" start)
  if(start GREATER -1)
    math(EXPR start "${start} + 1")
    string(SUBSTRING "${text}" ${start} -1 text)
    string(FIND "${text}" "\n\n" end)
    string(SUBSTRING "${text}" 0 ${end} COMFORTAA_LICENSE)
  endif()
endif()
configure_file(${packaging}/copyright.in ${staged}/copyright @ONLY)
install(FILES ${staged}/copyright DESTINATION share/doc/orbelune)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbelune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orbelune developers")
set(CPACK_PACKAGE_CONTACT ${ORBELUNE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game of popping groups of coloured pieces")
set(CPACK_PACKAGE_DESCRIPTION
"Orbelune is a puzzle game on a board of nine by nine coloured pieces: pick a
group of two or more touching pieces of one colour to pop it, and new ones
drop in. A hundred levels in ten modes ask for a score, fruit, ingredients,
colours, bombs or a house, within a number of moves or against the clock.
Stars and best scores are kept between games. It is played with the mouse,
the keyboard or a gamepad.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR})
include(CPack)
