# Shared helpers: every source folder is one static library made of the
# .cpp files found in it (recursively), with warnings as errors.
set(BREVANT_WARNINGS -Wall -Wextra -Werror)

function(brevant_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;INCLUDES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_compile_options(${name} PRIVATE ${BREVANT_WARNINGS})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  brevant_register_library(${name} ${dir} "${ARG_INCLUDES}" "${ARG_DEPS}")
endfunction()

# A library made of headers only (no .cpp in its folder).
function(brevant_header_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  brevant_register_library(${name} ${dir} "${ARG_INCLUDES}" "${ARG_DEPS}")
endfunction()

# Every library's folder, include directories and direct dependencies are
# recorded for the include-boundary check (cmake/check_includes.cmake).
function(brevant_register_library name dir includes deps)
  set_property(GLOBAL APPEND PROPERTY BREVANT_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY BREVANT_LIB_${name}_DIR ${dir})
  set_property(GLOBAL PROPERTY BREVANT_LIB_${name}_INCLUDES "${includes}")
  set_property(GLOBAL PROPERTY BREVANT_LIB_${name}_DEPS "${deps}")
endfunction()

# Writes the recorded libraries to one file and adds the ctest check that
# fails when a library's source includes a header of a library it does not
# depend on. Called once, after every library is declared.
function(brevant_include_check)
  get_property(libs GLOBAL PROPERTY BREVANT_LIBRARIES)
  set(manifest ${PROJECT_BINARY_DIR}/library_boundaries.cmake)
  set(text "set(BREVANT_LIBRARIES ${libs})\n")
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
    string(APPEND text "set(BREVANT_LIB_${lib}_DIR \"${dir}\")\n")
    string(APPEND text "set(BREVANT_LIB_${lib}_INCLUDES \"${includes}\")\n")
    string(APPEND text "set(BREVANT_LIB_${lib}_DEPS \"${known}\")\n")
  endforeach()
  file(WRITE ${manifest} "${text}")
  add_test(NAME include_boundaries
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake)
endfunction()

# One GoogleTest executable per test folder.
function(brevant_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${BREVANT_WARNINGS})
  # Tests share support headers under tests/.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    BREVANT_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    BREVANT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
