# The project's own targets: one static library per subsystem, one test program per library.

set(WEXEL_WARNINGS -Wall -Wextra)

# Our libraries register classes from static initialisers beside each class, so a program must
# keep every object file of them: they are always linked whole.
function(wexel_link_items out)
  set(items)
  foreach(item ${ARGN})
    set(type "")
    if(TARGET ${item})
      get_target_property(type ${item} TYPE)
    endif()
    if(item MATCHES "^Wexel" AND type STREQUAL "STATIC_LIBRARY")
      list(APPEND items "$<LINK_LIBRARY:WHOLE_ARCHIVE,${item}>")
    else()
      list(APPEND items ${item})
    endif()
  endforeach()
  set(${out} ${items} PARENT_SCOPE)
endfunction()

# wexel_library(<name> DIRECTORY <dir> [DEPENDS <targets>...])
# A static library of every source under <dir> (new files are picked up at the next build).
function(wexel_library name)
  cmake_parse_arguments(ARG "" "DIRECTORY" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIRECTORY}/*.cpp ${ARG_DIRECTORY}/*.c)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${ARG_DIRECTORY}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/Source/Common ${PROJECT_SOURCE_DIR}/Source)
  wexel_link_items(deps ${ARG_DEPENDS})
  target_link_libraries(${name} ${scope} ${deps})
  if(sources)
    target_compile_options(${name} PRIVATE ${WEXEL_WARNINGS})
  endif()
endfunction()

# wexel_tests(<name> DIRECTORY <dir> [DEPENDS <targets>...])
# One GoogleTest program of every source under <dir>; its tests are listed by CTest at test time
# (under Wine), so building never needs Wine.
function(wexel_tests name)
  cmake_parse_arguments(ARG "" "DIRECTORY" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIRECTORY}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  wexel_link_items(deps ${ARG_DEPENDS})
  target_link_libraries(${name} PRIVATE ${deps} WexelTestMain)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${WEXEL_WARNINGS})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES TIMEOUT 300)
endfunction()
