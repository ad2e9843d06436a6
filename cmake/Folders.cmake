# Adds every .cpp file of a source folder to a target.
function(kestryn_add_folder target dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  target_sources(${target} PRIVATE ${sources})
endfunction()
