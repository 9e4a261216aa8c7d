# brevant_package: writes and lists model packages (usage at the top of
# package_tool.cpp). The build packs its test packages with
# ${BREVANT_PACKAGE_TOOL} (made by ${BREVANT_PACKAGE_TOOL_TARGET}): this target
# natively, a copy built for the host when cross-compiling, since a binary for
# the target does not run on the build machine.
add_executable(brevant_package ${CMAKE_CURRENT_LIST_DIR}/package_tool.cpp)
target_compile_options(brevant_package PRIVATE ${BREVANT_WARNINGS})
target_link_libraries(brevant_package PRIVATE model_cipher)
target_compile_definitions(brevant_package PRIVATE BREVANT_PASSPHRASE="${BREVANT_PASSPHRASE}")

if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(host_dir ${PROJECT_BINARY_DIR}/host_tools)
  set(host_compilers)
  if(BREVANT_HOST_CXX_COMPILER)
    list(APPEND host_compilers -DCMAKE_CXX_COMPILER:FILEPATH=${BREVANT_HOST_CXX_COMPILER})
  endif()
  if(BREVANT_HOST_C_COMPILER)
    list(APPEND host_compilers -DCMAKE_C_COMPILER:FILEPATH=${BREVANT_HOST_C_COMPILER})
  endif()
  ExternalProject_Add(host_package_tool
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/host
    BINARY_DIR ${host_dir}
    CMAKE_CACHE_ARGS
      -DCMAKE_BUILD_TYPE:STRING=Release
      -DBREVANT_PASSPHRASE:STRING=${BREVANT_PASSPHRASE}
      -DBREVANT_FIXED_KEY:STRING=${BREVANT_FIXED_KEY}
      -DBREVANT_FIXED_IV:STRING=${BREVANT_FIXED_IV}
      ${host_compilers}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${host_dir}/brevant_package)
  set(BREVANT_PACKAGE_TOOL ${host_dir}/brevant_package CACHE INTERNAL "")
  set(BREVANT_PACKAGE_TOOL_TARGET host_package_tool CACHE INTERNAL "")
else()
  set(BREVANT_PACKAGE_TOOL $<TARGET_FILE:brevant_package> CACHE INTERNAL "")
  set(BREVANT_PACKAGE_TOOL_TARGET brevant_package CACHE INTERNAL "")
endif()
