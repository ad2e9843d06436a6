# cmake --install: the programs in bin, the module where the installed program looks for it
# (../lib/kestryn from its own folder, so "lib" whatever the platform's library folder is), the
# manual pages compressed as man expects them, the completion for bash, and the README with its
# pictures, the copyright, the changelog and the JSON Schema of kestryn-calc.
include(GNUInstallDirs)
install(TARGETS kestryn kestryn-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kestryn_overlay LIBRARY DESTINATION lib/kestryn)

# gzip -n: no name or time in the header, so the same page always gives the same bytes.
set(compressed "")
foreach(page kestryn.1 kestryn-calc.1 changelog)
  set(gz ${CMAKE_BINARY_DIR}/doc/${page}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/doc/${page} > ${gz}
    DEPENDS ${CMAKE_SOURCE_DIR}/doc/${page}
    COMMENT "Compressing ${page}")
  list(APPEND compressed ${gz})
endforeach()
add_custom_target(kestryn_docs ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/doc/kestryn.1.gz ${CMAKE_BINARY_DIR}/doc/kestryn-calc.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The JSON Schema of kestryn-calc's requests and answers.
install(FILES doc/kestryn-calc.schema.json DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Completion for bash, one file for each command as bash-completion looks them up.
install(FILES completion/kestryn-calc DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES completion/kestryn-calc DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME kestryn)
install(DIRECTORY doc/pictures DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc FILES_MATCHING PATTERN "*.png")
