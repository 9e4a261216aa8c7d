# cmake -DMANIFEST=<library_boundaries.cmake> -P check_includes.cmake: checks
# every #include "..." of the libraries' sources and headers and of the
# tests and benchmarks (the rules are in cmake/brevant.cmake). It fails when
# - a library includes a header of a library it does not depend on, directly
#   or through its dependencies;
# - a library, test or benchmark includes a header of another library that is
#   not in that library's public header set (a test may include the internals
#   of the libraries it tests, a benchmark those of the one library whose
#   inner stages it measures), or a public header includes a non-public
#   header of its own library;
# - a test includes a header of a library that it does not link, directly or
#   through that library's dependencies;
# - a project header is named by any path but the one from the project root.
# A file belongs to the library with the longest folder that holds it;
# includes that resolve to no library folder (system, generated or test files)
# are checked for the path only.
cmake_minimum_required(VERSION 3.20)
include(${MANIFEST})
set(root "${BREVANT_SOURCE_ROOT}")

# Dependency closure of every library.
foreach(lib ${BREVANT_LIBRARIES})
  set(closure)
  set(todo ${BREVANT_LIB_${lib}_DEPS})
  while(todo)
    list(POP_FRONT todo dep)
    if(NOT dep IN_LIST closure)
      list(APPEND closure ${dep})
      list(APPEND todo ${BREVANT_LIB_${dep}_DEPS})
    endif()
  endwhile()
  set(allowed_${lib} ${lib} ${closure})
endforeach()

# The library owning an absolute path, or "" when none does.
function(owner_of path out)
  set(best "")
  set(best_len 0)
  foreach(lib ${BREVANT_LIBRARIES})
    set(dir "${BREVANT_LIB_${lib}_DIR}/")
    string(LENGTH "${dir}" len)
    string(FIND "${path}" "${dir}" at)
    if(at EQUAL 0 AND len GREATER best_len)
      set(best ${lib})
      set(best_len ${len})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Whether lib's header at path is public: every header of a library that
# declares no public set is.
function(is_public lib path out)
  set(result 1)
  if(BREVANT_LIB_${lib}_DECLARES_PUBLIC AND NOT path IN_LIST BREVANT_LIB_${lib}_PUBLIC)
    set(result 0)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

set(all_includes)
foreach(lib ${BREVANT_LIBRARIES})
  list(APPEND all_includes ${BREVANT_LIB_${lib}_INCLUDES})
endforeach()
list(FILTER all_includes EXCLUDE REGEX "^$")
list(REMOVE_DUPLICATES all_includes)
list(REMOVE_ITEM all_includes "${root}")

set(violations 0)
set(checked 0)

# Checks one file's includes. lib: the library the file belongs to ("" for a
# test or benchmark); allowed: the libraries it may include from; internals: the
# libraries whose non-public headers it may include.
function(check_file file lib allowed internals)
  get_filename_component(here "${file}" DIRECTORY)
  set(file_public 0)
  if(lib)
    is_public(${lib} "${file}" file_public)
  endif()
  set(found 0)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" inc "${line}")
    set(resolved "")
    if(EXISTS "${root}/${inc}")
      get_filename_component(resolved "${root}/${inc}" REALPATH)
    endif()
    # Found elsewhere first (the compiler looks beside the including file
    # before the include directories), or only elsewhere: not the root path.
    foreach(base ${here} ${all_includes})
      if(EXISTS "${base}/${inc}" AND NOT IS_DIRECTORY "${base}/${inc}")
        get_filename_component(other "${base}/${inc}" REALPATH)
        if(NOT other STREQUAL resolved)
          file(RELATIVE_PATH from_root "${root}" "${other}")
          message(SEND_ERROR "${file}: includes \"${inc}\", which is to be written "
                             "\"${from_root}\" (the path from the project root)")
          math(EXPR found "${found} + 1")
        endif()
        break()
      endif()
    endforeach()
    if(resolved STREQUAL "")
      continue()
    endif()
    owner_of("${resolved}" inc_owner)
    if(inc_owner STREQUAL "")
      continue()
    endif()
    if(NOT inc_owner IN_LIST allowed)
      set(who "${lib}")
      if(NOT lib)
        set(who "its program")
      endif()
      message(SEND_ERROR "${file}: includes \"${inc}\" of library ${inc_owner}, "
                         "which ${who} does not depend on")
      math(EXPR found "${found} + 1")
      continue()
    endif()
    is_public(${inc_owner} "${resolved}" inc_public)
    if(inc_public)
      continue()
    endif()
    if(inc_owner STREQUAL lib AND NOT file_public)
      continue()
    endif()
    if(NOT inc_owner STREQUAL lib AND inc_owner IN_LIST internals)
      continue()
    endif()
    if(inc_owner STREQUAL lib)
      message(SEND_ERROR "${file}: public header includes \"${inc}\", "
                         "which is not a public header of ${lib}")
    else()
      message(SEND_ERROR "${file}: includes \"${inc}\", "
                         "which is not a public header of ${inc_owner}")
    endif()
    math(EXPR found "${found} + 1")
  endforeach()
  math(EXPR total "${violations} + ${found}")
  set(violations ${total} PARENT_SCOPE)
endfunction()

foreach(lib ${BREVANT_LIBRARIES})
  file(GLOB_RECURSE files "${BREVANT_LIB_${lib}_DIR}/*.h" "${BREVANT_LIB_${lib}_DIR}/*.cpp")
  foreach(file ${files})
    owner_of("${file}" file_owner)
    if(NOT file_owner STREQUAL lib)
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    check_file("${file}" ${lib} "${allowed_${lib}}" "")
  endforeach()
endforeach()

# Tests and benchmarks may include the public headers of the libraries they
# reach and of those libraries' dependencies (of every library when they name
# no reach).
foreach(program ${BREVANT_PROGRAMS})
  set(allowed ${BREVANT_LIBRARIES})
  if(BREVANT_PROGRAM_${program}_REACH)
    set(allowed)
    foreach(lib ${BREVANT_PROGRAM_${program}_REACH})
      list(APPEND allowed ${allowed_${lib}})
    endforeach()
    list(REMOVE_DUPLICATES allowed)
  endif()
  foreach(file ${BREVANT_PROGRAM_${program}_SOURCES})
    math(EXPR checked "${checked} + 1")
    check_file("${file}" "" "${allowed}" "${BREVANT_PROGRAM_${program}_INTERNALS_OF}")
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) across library boundaries or not from the "
                      "project root")
endif()
message(STATUS "include boundaries hold in ${checked} files")
