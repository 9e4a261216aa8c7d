# The runtime layer's engine: ONNX Runtime where a build of it exists for the
# target (x86-64, arm64), else OpenCV's dnn module. -DBREVANT_RUNTIME chooses
# either; ONNX Runtime's headers and libraries are the ones scripts/bootstrap
# fetches (scripts/bootstrap --onnxruntime-dir prints their folder).
#
# Defines onnxruntime::onnxruntime when the engine is ONNX Runtime.

# The folder scripts/bootstrap fills, as its default (same version there).
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_ort_cache "$ENV{XDG_CACHE_HOME}")
else()
  set(_ort_cache "$ENV{HOME}/.cache")
endif()
set(BREVANT_ONNXRUNTIME_DIR "${_ort_cache}/brevant-onnxruntime/1.29.0" CACHE PATH
    "ONNX Runtime headers and libraries (scripts/bootstrap --onnxruntime-dir)")

string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" _ort_processor)
if(_ort_processor MATCHES "^(x86_64|amd64)$")
  set(_ort_arch linux-x86_64)
elseif(_ort_processor MATCHES "^(aarch64|arm64)$")
  set(_ort_arch linux-aarch64)
else()
  set(_ort_arch "")
endif()
set(_ort_include "${BREVANT_ONNXRUNTIME_DIR}/include")
set(_ort_library "${BREVANT_ONNXRUNTIME_DIR}/${_ort_arch}/libonnxruntime.so.1")

# What keeps ONNX Runtime from this build, empty when nothing does.
if(NOT _ort_arch)
  set(_ort_missing "an ONNX Runtime build for processor ${CMAKE_SYSTEM_PROCESSOR} (there is none)")
else()
  set(_ort_missing "")
  foreach(file "${_ort_include}/onnxruntime_c_api.h" "${_ort_include}/onnxruntime_cxx_api.h" "${_ort_library}")
    if(NOT EXISTS "${file}")
      list(APPEND _ort_missing "${file}")
    endif()
  endforeach()
  list(JOIN _ort_missing ", " _ort_missing)
endif()
if(_ort_missing)
  set(_ort_default opencv)
else()
  set(_ort_default onnxruntime)
endif()

# A value that only ever came from the default follows it, so that a folder
# configured before scripts/bootstrap fetched the engine takes it afterwards.
set(_ort_doc "The runtime layer's engine: onnxruntime or opencv")
set(_ort_why "")
if(NOT DEFINED CACHE{BREVANT_RUNTIME} OR
   (DEFINED CACHE{_BREVANT_RUNTIME_DEFAULT} AND "${BREVANT_RUNTIME}" STREQUAL "${_BREVANT_RUNTIME_DEFAULT}"))
  set(BREVANT_RUNTIME ${_ort_default} CACHE STRING "${_ort_doc}" FORCE)
  set(_BREVANT_RUNTIME_DEFAULT ${_ort_default} CACHE INTERNAL "")
  if(_ort_missing)
    set(_ort_why ", for want of ${_ort_missing} (scripts/bootstrap fetches what exists)")
  endif()
else()
  # Chosen by hand: it stays.
  set(BREVANT_RUNTIME "${BREVANT_RUNTIME}" CACHE STRING "${_ort_doc}")
  unset(_BREVANT_RUNTIME_DEFAULT CACHE)
endif()
set_property(CACHE BREVANT_RUNTIME PROPERTY STRINGS onnxruntime opencv)

if(BREVANT_RUNTIME STREQUAL "onnxruntime")
  if(_ort_missing)
    message(FATAL_ERROR "BREVANT_RUNTIME=onnxruntime needs ${_ort_missing}: run scripts/bootstrap, "
                        "or choose -DBREVANT_RUNTIME=opencv")
  endif()
  add_library(onnxruntime::onnxruntime SHARED IMPORTED)
  # Its headers are system headers: our warnings as errors do not reach them.
  set_target_properties(onnxruntime::onnxruntime PROPERTIES
    IMPORTED_LOCATION "${_ort_library}"
    IMPORTED_SONAME libonnxruntime.so.1
    INTERFACE_INCLUDE_DIRECTORIES "${_ort_include}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_ort_include}")
  # The shared library also looks beside itself, where an application ships
  # the engine; its target is declared later (and not in every build).
  function(_brevant_runtime_beside)
    if(TARGET brevantv2)
      set_property(TARGET brevantv2 APPEND PROPERTY BUILD_RPATH "$ORIGIN")
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _brevant_runtime_beside)
  message(STATUS "Runtime engine: onnxruntime (${_ort_library})")
elseif(BREVANT_RUNTIME STREQUAL "opencv")
  message(STATUS "Runtime engine: opencv${_ort_why}")
else()
  message(FATAL_ERROR "BREVANT_RUNTIME is '${BREVANT_RUNTIME}': it takes onnxruntime or opencv")
endif()
