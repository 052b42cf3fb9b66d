# The project's own targets: one static library per subsystem, one test program per library.

set(WEXEL_WARNINGS -Wall -Wextra)
option(WEXEL_WERROR "treat compiler warnings as errors (CI does)" OFF)
if(WEXEL_WERROR)
  list(APPEND WEXEL_WARNINGS -Werror)
endif()

# Our libraries register classes from static initialisers beside each class. A program links them
# as ordinary archives, so it keeps the registrations of the classes it uses; a program that must
# hold every registration of some libraries (a plug-in DLL, the registrations test) names them
# after KEEP_ALL, which links every object file of theirs (wexel_keep_all).
function(wexel_keep_all target)
  foreach(library ${ARGN})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${library}>)
  endforeach()
endfunction()

# wexel_win32_pch(<targets>...): cross-built, the targets (libraries, programs and DLLs over Win32,
# compiled with the libraries' flags) reuse the Win32 precompiled header made with the system library.
function(wexel_win32_pch)
  if(WEXEL_WIN32_PCH)
    foreach(target ${ARGN})
      target_precompile_headers(${target} REUSE_FROM WexelSystem)
    endforeach()
  endif()
endfunction()

# wexel_glob(<out> <patterns> DIRECTORIES <dirs>... [EXCLUDE <dirs or files>...])
# Every file matching the patterns under the folders, less the excluded files and folders.
function(wexel_glob out patterns)
  cmake_parse_arguments(ARG "" "" "DIRECTORIES;EXCLUDE" ${ARGN})
  set(files)
  foreach(dir ${ARG_DIRECTORIES})
    set(globs)
    foreach(pattern ${patterns})
      list(APPEND globs ${dir}/${pattern})
    endforeach()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${globs})
    list(APPEND files ${found})
  endforeach()
  foreach(dir ${ARG_EXCLUDE})
    list(FILTER files EXCLUDE REGEX "^${dir}(/|$)")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# wexel_library(<name> DIRECTORIES <dirs>... [EXCLUDE <dirs>...] [DEPENDS <targets>...])
# A static library of every source under the folders (new files are picked up at the next build).
function(wexel_library name)
  cmake_parse_arguments(ARG "" "" "DIRECTORIES;EXCLUDE;DEPENDS" ${ARGN})
  wexel_glob(sources "*.cpp;*.c" DIRECTORIES ${ARG_DIRECTORIES} EXCLUDE ${ARG_EXCLUDE})
  wexel_glob(headers "*.h" DIRECTORIES ${ARG_DIRECTORIES} EXCLUDE ${ARG_EXCLUDE})
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/Source/Common ${PROJECT_SOURCE_DIR}/Source)
  target_link_libraries(${name} ${scope} ${ARG_DEPENDS})
  if(sources)
    target_compile_options(${name} PRIVATE ${WEXEL_WARNINGS})
  endif()
endfunction()

# wexel_tests(<name> [DIRECTORIES <dirs>...] [SOURCES <files>...] [EXCLUDE <dirs or files>...]
#             [DEPENDS <targets>...] [KEEP_ALL <libraries>...] [SHARDS <n>]
#             [PORTABLE [UNDER_WINE <files>...]])
# One GoogleTest program of every source under the folders and of the sources named, run by CTest as
# <n> entries <name>.0 ... (GoogleTest's sharding; cross-built programs run under Wine, where each
# start costs about a quarter of a core-second). A failing entry's output names the failed tests.
# A PORTABLE program (the tests of a portable library) is built from every source natively, where
# it runs under the sanitizers; cross-built, only from the sources named after UNDER_WINE, the
# tests of what may behave differently on Windows, and not at all when there are none.
function(wexel_tests name)
  cmake_parse_arguments(ARG "PORTABLE" "SHARDS" "DIRECTORIES;SOURCES;EXCLUDE;DEPENDS;KEEP_ALL;UNDER_WINE" ${ARGN})
  wexel_glob(sources "*.cpp" DIRECTORIES ${ARG_DIRECTORIES} EXCLUDE ${ARG_EXCLUDE})
  list(APPEND sources ${ARG_SOURCES})
  foreach(source ${ARG_UNDER_WINE})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${name}: no test source ${source}")
    endif()
  endforeach()
  if(ARG_PORTABLE AND CMAKE_CROSSCOMPILING)
    set(sources ${ARG_UNDER_WINE})
  endif()
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 2)
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} WexelTestMain)
  wexel_keep_all(${name} ${ARG_KEEP_ALL})
  if(CMAKE_CROSSCOMPILING)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh)
    if(WEXEL_WIN32_PCH)
      target_precompile_headers(${name} REUSE_FROM WexelTestMain)
    endif()
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Test code is compiled without optimisation: it is half the translation units and runs briefly,
  # while the libraries it calls keep their optimisation. This halves the sanitizer build's cost.
  target_compile_options(${name} PRIVATE ${WEXEL_WARNINGS} -O0 ${WEXEL_TEST_DEBUG})
  math(EXPR last "${ARG_SHARDS} - 1")
  # Every test's start and time is printed, so that a program that runs out of its time shows
  # which test it was in (CTest prints a program's output only when it fails).
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.${shard} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}.${shard} PROPERTIES TIMEOUT 300
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()
