# cmake --install: the programs in bin, the module where the installed program looks for it
# (../lib/kestryn from its own folder, so "lib" whatever the platform's library folder is), the
# manual pages and the README with its pictures.
include(GNUInstallDirs)
install(TARGETS kestryn kestryn-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kestryn_overlay LIBRARY DESTINATION lib/kestryn)
install(FILES doc/kestryn.1 doc/kestryn-calc.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY doc/pictures DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc FILES_MATCHING PATTERN "*.png")
