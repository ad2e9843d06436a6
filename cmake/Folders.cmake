# Files shared by every part of the program: the 6-byte real, the loan record, the main form's
# colour roles, the dispatch variables and the screen-routine table. They form their own library
# so that each folder's tests build without the folders above it.
set(KESTRYN_SHARED_FILES
  ${CMAKE_SOURCE_DIR}/calc/real6.cpp
  ${CMAKE_SOURCE_DIR}/loan/loan_record.cpp
  ${CMAKE_SOURCE_DIR}/loan/form_colours.cpp
  ${CMAKE_SOURCE_DIR}/core/dispatch_state.cpp
  ${CMAKE_SOURCE_DIR}/core/screen_routines.cpp)

# Adds every .cpp file of a source folder to a target (the shared files excepted).
function(kestryn_add_folder target dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(REMOVE_ITEM sources ${KESTRYN_SHARED_FILES})
  target_sources(${target} PRIVATE ${sources})
endfunction()

# One static library per source folder: kestryn_<dir>, linked with the libraries it uses.
function(kestryn_folder_library dir)
  add_library(kestryn_${dir} STATIC)
  kestryn_add_folder(kestryn_${dir} ${dir})
  target_include_directories(kestryn_${dir} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(kestryn_${dir} PUBLIC ${ARGN})
endfunction()
