# Shared helpers: every source folder is one static library made of the
# .cpp files found in it (recursively), with warnings as errors.
#
# Headers and includes. Every library has one public header set and the rest
# PRIVATE: it names its public headers (PUBLIC_HEADERS, paths inside its
# folder), which form its public HEADERS file set; its other headers form its
# PRIVATE file set "internal". Other libraries and the benchmarks include
# only public headers (a benchmark that measures one library's inner stages
# may include that library's internals: bench/CMakeLists.txt lists them); a
# library's own sources and its tests (tests/<folder>/) may include its
# internals; a public header includes only public headers of its library.
# Every #include "..." of a project header names the file by its path from
# the project root, as it stands in the tree:
#   #include "backend/src/backend/base_network.h"
#   #include "detection/src/wrap/thalvox.h"
#   #include "model_cipher/src/model_cipher.h"
#   #include "platform/zinfer/interpreter.h"
#   #include "engine/engine.h"
#   #include "tests/support/null_network.h"
# so the project root is the one include directory of our own headers (the
# BASE_DIRS of every file set), never a library's folder or the including
# file's own folder. The one exception is the Android log header: the code
# includes it as the platform's system header <android/log.h>, whichever
# library provides it (our stand-in in platform/android/ or the platform's
# own), so choosing the provider changes no include line. A library that
# names no public headers (no PUBLIC_HEADERS keyword: the header-only
# umbrellas) has every header public and the project root as its include
# directory; the include check
# (cmake/check_includes.cmake, ctest include_boundaries) holds all of this.
set(BREVANT_WARNINGS -Wall -Wextra -Werror)
get_filename_component(BREVANT_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# EXCLUDE_DIRS names subfolders (paths inside dir) whose sources are left out:
# a library whose folder holds alternatives adds the chosen one itself.
function(brevant_library name dir)
  cmake_parse_arguments(ARG "" "HEADER_BASE" "DEPS;INCLUDES;PUBLIC_HEADERS;EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE_DIRS})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${excluded}/")
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    # Written only when its text changes, so that configuring again rebuilds nothing.
    file(CONFIGURE OUTPUT ${stub} CONTENT "")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_compile_options(${name} PRIVATE ${BREVANT_WARNINGS})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  brevant_header_sets(${name} ${dir} PUBLIC)
  brevant_register_library(${name} ${dir} "${ARG_INCLUDES}" "${ARG_DEPS}")
endfunction()

# A library made of headers only (no .cpp in its folder).
function(brevant_header_library name dir)
  cmake_parse_arguments(ARG "" "HEADER_BASE" "DEPS;INCLUDES;PUBLIC_HEADERS" ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  brevant_header_sets(${name} ${dir} INTERFACE)
  brevant_register_library(${name} ${dir} "${ARG_INCLUDES}" "${ARG_DEPS}")
endfunction()

# The public and private header file sets of a library (called from the two
# functions above, whose arguments it reads): the public ones as named, the
# private ones every other header in its folder that no library declared
# before owns. HEADER_BASE is the include directory of the public set (the
# project root unless given). Without PUBLIC_HEADERS the project root is a
# public include directory and no file set is made.
macro(brevant_header_sets name dir scope)
  if(NOT DEFINED ARG_PUBLIC_HEADERS AND NOT "PUBLIC_HEADERS" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
    target_include_directories(${name} ${scope} ${BREVANT_SOURCE_ROOT})
  else()
    if(NOT ARG_HEADER_BASE)
      set(ARG_HEADER_BASE ${BREVANT_SOURCE_ROOT})
    endif()
    set(public)
    foreach(h ${ARG_PUBLIC_HEADERS})
      if(NOT EXISTS ${dir}/${h})
        message(FATAL_ERROR "${name}: public header ${dir}/${h} does not exist")
      endif()
      list(APPEND public ${dir}/${h})
    endforeach()
    target_sources(${name} ${scope} FILE_SET HEADERS BASE_DIRS ${ARG_HEADER_BASE} FILES ${public})
    if(NOT "${scope}" STREQUAL "INTERFACE")
      file(GLOB_RECURSE internal CONFIGURE_DEPENDS ${dir}/*.h)
      list(REMOVE_ITEM internal ${public} "")
      get_property(known GLOBAL PROPERTY BREVANT_LIBRARIES)
      set(own)
      foreach(h ${internal})
        set(foreign 0)
        foreach(other ${known})
          get_property(other_dir GLOBAL PROPERTY BREVANT_LIB_${other}_DIR)
          string(FIND "${h}" "${other_dir}/" at)
          if(at EQUAL 0)
            set(foreign 1)
          endif()
        endforeach()
        if(NOT foreign)
          list(APPEND own ${h})
        endif()
      endforeach()
      target_sources(${name} PRIVATE
        FILE_SET internal TYPE HEADERS BASE_DIRS ${BREVANT_SOURCE_ROOT} FILES ${own})
    endif()
  endif()
endmacro()

# Every library's folder, include directories and direct dependencies are
# recorded for the include-boundary check (cmake/check_includes.cmake).
function(brevant_register_library name dir includes deps)
  set_property(GLOBAL APPEND PROPERTY BREVANT_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY BREVANT_LIB_${name}_DIR ${dir})
  set_property(GLOBAL PROPERTY BREVANT_LIB_${name}_INCLUDES "${includes}")
  set_property(GLOBAL PROPERTY BREVANT_LIB_${name}_DEPS "${deps}")
endfunction()

# A test or benchmark program's sources, for the include check: it may
# include the public headers of the libraries named by REACH and of their
# dependencies (of every library when REACH is not given), and the internals
# of the libraries named by INTERNALS_OF (a test's own library; the library
# whose inner stages a benchmark measures).
function(brevant_register_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INTERNALS_OF;REACH" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY BREVANT_PROGRAMS ${name})
  set_property(GLOBAL PROPERTY BREVANT_PROGRAM_${name}_SOURCES "${ARG_SOURCES}")
  set_property(GLOBAL PROPERTY BREVANT_PROGRAM_${name}_INTERNALS_OF "${ARG_INTERNALS_OF}")
  set_property(GLOBAL PROPERTY BREVANT_PROGRAM_${name}_REACH "${ARG_REACH}")
endfunction()

# Writes the recorded libraries and programs to one file and adds the ctest
# check that fails when a source includes a header of a library it does not
# depend on, a non-public header of another library, or a project header by
# any path but the one from the project root. Called once, after every
# library, test and benchmark is declared.
function(brevant_include_check)
  get_property(libs GLOBAL PROPERTY BREVANT_LIBRARIES)
  get_property(programs GLOBAL PROPERTY BREVANT_PROGRAMS)
  set(manifest ${PROJECT_BINARY_DIR}/library_boundaries.cmake)
  # A program's reach keeps only the libraries among what it links.
  list(JOIN libs "|" libs_regex)
  set(text "set(BREVANT_SOURCE_ROOT \"${BREVANT_SOURCE_ROOT}\")\n")
  string(APPEND text "set(BREVANT_LIBRARIES ${libs})\nset(BREVANT_PROGRAMS ${programs})\n")
  foreach(lib ${libs})
    get_property(dir GLOBAL PROPERTY BREVANT_LIB_${lib}_DIR)
    get_property(includes GLOBAL PROPERTY BREVANT_LIB_${lib}_INCLUDES)
    get_property(deps GLOBAL PROPERTY BREVANT_LIB_${lib}_DEPS)
    set(known)
    foreach(dep ${deps})
      if(dep IN_LIST libs)
        list(APPEND known ${dep})
      endif()
    endforeach()
    # The public file set, when the library declares one.
    get_target_property(sets ${lib} INTERFACE_HEADER_SETS)
    set(declared 0)
    set(public)
    set(bases)
    if(sets)
      set(declared 1)
      get_target_property(public ${lib} HEADER_SET)
      get_target_property(bases ${lib} HEADER_DIRS)
    endif()
    string(APPEND text "set(BREVANT_LIB_${lib}_DIR \"${dir}\")\n")
    string(APPEND text "set(BREVANT_LIB_${lib}_INCLUDES \"${includes};${bases}\")\n")
    string(APPEND text "set(BREVANT_LIB_${lib}_DEPS \"${known}\")\n")
    string(APPEND text "set(BREVANT_LIB_${lib}_DECLARES_PUBLIC ${declared})\n")
    string(APPEND text "set(BREVANT_LIB_${lib}_PUBLIC \"${public}\")\n")
  endforeach()
  foreach(program ${programs})
    get_property(srcs GLOBAL PROPERTY BREVANT_PROGRAM_${program}_SOURCES)
    get_property(internals GLOBAL PROPERTY BREVANT_PROGRAM_${program}_INTERNALS_OF)
    get_property(reach GLOBAL PROPERTY BREVANT_PROGRAM_${program}_REACH)
    list(FILTER reach INCLUDE REGEX "^(${libs_regex})$")
    string(APPEND text "set(BREVANT_PROGRAM_${program}_SOURCES \"${srcs}\")\n")
    string(APPEND text "set(BREVANT_PROGRAM_${program}_INTERNALS_OF \"${internals}\")\n")
    string(APPEND text "set(BREVANT_PROGRAM_${program}_REACH \"${reach}\")\n")
  endforeach()
  file(WRITE ${manifest} "${text}")
  add_test(NAME include_boundaries
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest}
            -P ${BREVANT_SOURCE_ROOT}/cmake/check_includes.cmake)
endfunction()

# One GoogleTest executable per test folder. It links DEPS and reaches the
# public headers of those libraries and their dependencies; it may include
# the internals of the libraries it tests: INTERNALS_OF, or every one of DEPS.
# EXCLUDE_DIRS as for brevant_library.
function(brevant_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;INTERNALS_OF;EXCLUDE_DIRS" ${ARGN})
  if(NOT ARG_INTERNALS_OF)
    set(ARG_INTERNALS_OF ${ARG_DEPS})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE_DIRS})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${excluded}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
  brevant_register_program(${name} SOURCES ${srcs} ${headers} INTERNALS_OF ${ARG_INTERNALS_OF}
    REACH ${ARG_DEPS})
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${BREVANT_WARNINGS})
  # Tests share support headers under tests/.
  target_include_directories(${name} PRIVATE ${BREVANT_SOURCE_ROOT})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    BREVANT_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    BREVANT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
