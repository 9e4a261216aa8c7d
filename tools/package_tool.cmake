# brevant_package: writes and lists model packages (usage at the top of
# package_tool.cpp). Tests build their packages with $<TARGET_FILE:brevant_package>.
add_executable(brevant_package ${CMAKE_CURRENT_LIST_DIR}/package_tool.cpp)
target_compile_options(brevant_package PRIVATE ${BREVANT_WARNINGS})
target_link_libraries(brevant_package PRIVATE model_cipher)
target_compile_definitions(brevant_package PRIVATE BREVANT_PASSPHRASE="${BREVANT_PASSPHRASE}")
