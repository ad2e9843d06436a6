# Adds every .cpp file of a source folder to a target.
function(kestryn_add_folder target dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  target_sources(${target} PRIVATE ${sources})
endfunction()

# The folders a target's sources may include from: its own folders and those of the folder libraries
# it links, with everything below those. They are the only entries of an include root of its own
# (build/include_roots/NAME, one link per folder), so that an include that climbs the order finds no
# file. NAME: the root; OWN: the folders of the target itself; LINKS: what it links.
function(kestryn_include_root target scope name)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "OWN;LINKS")
  set(folders ${arg_OWN})
  foreach(lib ${arg_LINKS})
    if(lib MATCHES "^kestryn_")
      get_property(below GLOBAL PROPERTY KESTRYN_FOLDERS_${lib})
      list(APPEND folders ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${name})
  file(MAKE_DIRECTORY ${root})
  # Links of folders no longer visible go; file(REMOVE) takes the link, never what it points to.
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  foreach(entry ${entries})
    if(NOT entry IN_LIST folders)
      file(REMOVE ${root}/${entry})
    endif()
  endforeach()
  foreach(folder ${folders})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
  set_property(GLOBAL PROPERTY KESTRYN_FOLDERS_${target} ${folders})
endfunction()

# One static library per source folder: kestryn_<dir>, linked with the libraries below it that it
# uses (the order is the README's layout table). Its sources, and whatever links it, see its own
# headers and those of the folders below it.
function(kestryn_folder_library dir)
  add_library(kestryn_${dir} STATIC)
  kestryn_add_folder(kestryn_${dir} ${dir})
  kestryn_include_root(kestryn_${dir} PUBLIC ${dir} OWN ${dir} LINKS ${ARGN})
  target_link_libraries(kestryn_${dir} PUBLIC ${ARGN})
endfunction()
