# The Debian package's build: with KESTRYN_STRIP the programs and the module are stripped as they
# are linked, as a Debian package ships them. The module is stripped before its SHA-256 is taken
# (the digest step depends on the module's whole build), so the program still recognises it.
option(KESTRYN_STRIP "Strip the programs and the module as they are built (the package build)" OFF)
function(kestryn_strip_when_packaged target)
  if(KESTRYN_STRIP)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note --strip-unneeded
              $<TARGET_FILE:${target}>
      COMMENT "Stripping ${target}")
  endif()
endfunction()
