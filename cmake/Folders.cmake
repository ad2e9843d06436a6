# Adds every .cpp file of a source folder to a target.
function(kestryn_add_folder target dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  target_sources(${target} PRIVATE ${sources})
endfunction()

# One static library per source folder: kestryn_<dir>, linked with the libraries below it that it
# uses (the order is the README's layout table).
function(kestryn_folder_library dir)
  add_library(kestryn_${dir} STATIC)
  kestryn_add_folder(kestryn_${dir} ${dir})
  target_include_directories(kestryn_${dir} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(kestryn_${dir} PUBLIC ${ARGN})
endfunction()
