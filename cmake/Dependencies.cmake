# Imported targets for the third-party libraries: natively Debian's own, cross-built the static
# libraries in $PREFIX (scripts/build-deps.sh).
# antlr3_grammar(<target> <grammar.g>): generates the grammar's C lexer and parser at build time
# into a static library <target>. Token vocabularies (*.tokens) beside the grammar can pin its
# token types through the tokenVocab option.
function(antlr3_grammar target grammar)
  get_filename_component(name ${grammar} NAME_WE)
  get_filename_component(dir ${grammar} DIRECTORY)
  file(GLOB vocabularies CONFIGURE_DEPENDS ${dir}/*.tokens)
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/${target}-gen)
  set(out ${gen}/${name}Lexer.c ${gen}/${name}Parser.c ${gen}/${name}Lexer.h ${gen}/${name}Parser.h)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}
    COMMAND ${ANTLR3} -lib ${dir} -fo ${gen} ${grammar} > ${gen}/antlr3.log 2>&1
    DEPENDS ${grammar} ${vocabularies}
    COMMENT "antlr3 ${name}.g")
  add_library(${target} STATIC ${gen}/${name}Lexer.c ${gen}/${name}Parser.c)
  # the lexer and parser share static helper names: never batched into one unity source
  set_source_files_properties(${gen}/${name}Lexer.c ${gen}/${name}Parser.c PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(${target} SYSTEM PUBLIC ${gen})
  # generated code is full of MSVC pragmas and unused variables
  target_compile_options(${target} PRIVATE -w)
  target_link_libraries(${target} PUBLIC Deps::antlr3c)
endfunction()

find_program(ANTLR3 antlr3 REQUIRED)         # generates C parsers from grammars on the build host

if(WEXEL_NATIVE)
  find_path(ANTLR3C_INCLUDE_DIR antlr3.h REQUIRED)
  find_library(ANTLR3C_LIBRARY antlr3c REQUIRED)
  add_library(Deps::antlr3c INTERFACE IMPORTED)
  target_include_directories(Deps::antlr3c INTERFACE ${ANTLR3C_INCLUDE_DIR})
  target_link_libraries(Deps::antlr3c INTERFACE ${ANTLR3C_LIBRARY})
  find_package(Threads REQUIRED)
  find_package(GTest CONFIG REQUIRED)
  find_package(Boost 1.74 REQUIRED)
  find_path(TINYXML2_INCLUDE_DIR tinyxml2.h REQUIRED)
  find_library(TINYXML2_LIBRARY tinyxml2 REQUIRED)
  add_library(Deps::boost INTERFACE IMPORTED)
  target_link_libraries(Deps::boost INTERFACE Boost::headers)
  target_compile_options(Deps::boost INTERFACE -Wno-deprecated-declarations)
  add_library(Deps::xml INTERFACE IMPORTED)
  target_include_directories(Deps::xml INTERFACE ${TINYXML2_INCLUDE_DIR})
  target_link_libraries(Deps::xml INTERFACE ${TINYXML2_LIBRARY})
  find_package(PNG REQUIRED)
  add_library(Deps::png INTERFACE IMPORTED)
  target_link_libraries(Deps::png INTERFACE PNG::PNG)
  find_package(XercesC REQUIRED)             # Debian's libxerces-c-dev
  add_library(Deps::xerces INTERFACE IMPORTED)
  target_link_libraries(Deps::xerces INTERFACE XercesC::XercesC)
  # AngelScript and its add-ons as the set-up builds them natively from the patched source that it
  # cross-builds (scripts/build-deps.sh), in the prefix's native folder.
  set(DEPS_PREFIX "$ENV{PREFIX}" CACHE PATH "prefix holding the libraries the set-up built")
  set(ANGELSCRIPT_NATIVE ${DEPS_PREFIX}/native)
  if(NOT EXISTS ${ANGELSCRIPT_NATIVE}/lib/libangelscript.a)
    message(FATAL_ERROR "no native AngelScript in ${ANGELSCRIPT_NATIVE}: run scripts/setup.sh (with env.sh's PREFIX)")
  endif()
  set(ANGELSCRIPT_ADDONS ${ANGELSCRIPT_NATIVE}/include/angelscript/add_on)
  add_library(Deps::angelscript INTERFACE IMPORTED)
  target_include_directories(Deps::angelscript SYSTEM INTERFACE ${ANGELSCRIPT_NATIVE}/include ${ANGELSCRIPT_ADDONS}
    ${ANGELSCRIPT_ADDONS}/scriptstdstring ${ANGELSCRIPT_ADDONS}/scriptarray ${ANGELSCRIPT_ADDONS}/scriptany
    ${ANGELSCRIPT_ADDONS}/scriptmath ${ANGELSCRIPT_ADDONS}/scriptdictionary ${ANGELSCRIPT_ADDONS}/scripthandle
    ${ANGELSCRIPT_ADDONS}/scriptbuilder ${ANGELSCRIPT_ADDONS}/scripthelper)
  target_link_libraries(Deps::angelscript INTERFACE ${ANGELSCRIPT_NATIVE}/lib/libangelscript_addons.a
    ${ANGELSCRIPT_NATIVE}/lib/libangelscript.a Threads::Threads)
  return()
endif()

set(DEPS_PREFIX "$ENV{PREFIX}" CACHE PATH "prefix holding the cross-built libraries")
list(APPEND CMAKE_PREFIX_PATH ${DEPS_PREFIX})

find_package(Threads REQUIRED)
find_package(tinyxml2 CONFIG REQUIRED)       # tinyxml2::tinyxml2
find_package(XercesC CONFIG REQUIRED)        # xerces_xerces-c
find_package(Angelscript CONFIG REQUIRED)    # Angelscript::angelscript
set(GLEW_USE_STATIC_LIBS ON)
find_package(glew CONFIG REQUIRED)           # GLEW::glew_s, carries GLEW_STATIC
find_package(GTest CONFIG REQUIRED)
find_package(Boost 1.74 REQUIRED)            # headers only
find_library(ZLIB_STATIC libz.a REQUIRED)    # never -lz: that is zlib1.dll's import library

add_library(Deps::boost INTERFACE IMPORTED)
target_link_libraries(Deps::boost INTERFACE Boost::headers)
# boost 1.74 with C++17 trips gcc 12's std::unary_function deprecation
target_compile_options(Deps::boost INTERFACE -Wno-deprecated-declarations)

add_library(Deps::xml INTERFACE IMPORTED)
target_link_libraries(Deps::xml INTERFACE tinyxml2::tinyxml2)

add_library(Deps::xerces INTERFACE IMPORTED)
target_link_libraries(Deps::xerces INTERFACE xerces_xerces-c)

# cairo.pc is unusable for a static link (missing system libraries, wrong order): spell it out
add_library(Deps::cairo INTERFACE IMPORTED)
target_include_directories(Deps::cairo INTERFACE
  ${DEPS_PREFIX}/include/cairo ${DEPS_PREFIX}/include/pixman-1 ${DEPS_PREFIX}/include/libpng16)
target_link_libraries(Deps::cairo INTERFACE
  ${DEPS_PREFIX}/lib/libcairo.a ${DEPS_PREFIX}/lib/libpixman-1.a ${DEPS_PREFIX}/lib/libpng16.a
  ${ZLIB_STATIC} gdi32 msimg32 user32)

add_library(Deps::png INTERFACE IMPORTED)
target_include_directories(Deps::png INTERFACE ${DEPS_PREFIX}/include/libpng16)
target_link_libraries(Deps::png INTERFACE ${DEPS_PREFIX}/lib/libpng16.a ${ZLIB_STATIC})

# Each add-on's header is also reachable by its bare name, as Debian's native package installs them.
add_library(Deps::angelscript INTERFACE IMPORTED)
set(ANGELSCRIPT_ADDONS ${DEPS_PREFIX}/include/angelscript/add_on)
target_include_directories(Deps::angelscript INTERFACE ${ANGELSCRIPT_ADDONS} ${ANGELSCRIPT_ADDONS}/scriptstdstring
  ${ANGELSCRIPT_ADDONS}/scriptarray ${ANGELSCRIPT_ADDONS}/scriptany ${ANGELSCRIPT_ADDONS}/scriptmath
  ${ANGELSCRIPT_ADDONS}/scriptdictionary ${ANGELSCRIPT_ADDONS}/scripthandle ${ANGELSCRIPT_ADDONS}/scriptbuilder
  ${ANGELSCRIPT_ADDONS}/scripthelper)
target_link_libraries(Deps::angelscript INTERFACE
  ${DEPS_PREFIX}/lib/libangelscript_addons.a Angelscript::angelscript Threads::Threads)

add_library(Deps::antlr3c INTERFACE IMPORTED)
target_include_directories(Deps::antlr3c INTERFACE ${DEPS_PREFIX}/include)
target_link_libraries(Deps::antlr3c INTERFACE ${DEPS_PREFIX}/lib/libantlr3c.a)

add_library(Deps::glew INTERFACE IMPORTED)
target_link_libraries(Deps::glew INTERFACE GLEW::glew_s opengl32 glu32)

