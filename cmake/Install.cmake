# What `make install` and `make package` ship. A new program is shipped by
# adding its target to KOLVO_PROGRAMS and its hand-written page to
# KOLVO_MAN_PAGES (the section is the page's extension).
include(GNUInstallDirs)

set(KOLVO_PROGRAMS player launcher trn loctable)
set(KOLVO_MAN_PAGES docs/man/player.6 docs/man/launcher.6 docs/man/trn.1 docs/man/loctable.1)

install(TARGETS ${KOLVO_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(page ${KOLVO_MAN_PAGES})
  get_filename_component(extension ${page} LAST_EXT)
  string(SUBSTRING ${extension} 1 1 section)
  install(FILES ${PROJECT_SOURCE_DIR}/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/data/kolvo-player.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/kolvo-player.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/docs/departures.md
  ${PROJECT_SOURCE_DIR}/docs/games.md ${PROJECT_SOURCE_DIR}/docs/titles.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The demo title, to try the player with: player /usr/share/kolvo/demo
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kolvo/demo)

# make package: a Debian package whose library dependencies are read from
# the programs themselves (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolvo-player)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Player for scripted interactive multimedia titles")
set(CPACK_PACKAGE_DESCRIPTION "Plays titles made of scripts, pictures, movies and sounds (menus of picture \
buttons, screens that lead from one to the next, movies and three small games), with the titles' launcher, \
the trn archive tool and the loctable text-table tool.")
set(CPACK_PACKAGE_CONTACT "KOLVO player authors <kolvo-player@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts are found at run time, not linked: they are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-extra, xdg-utils")
include(CPack)
