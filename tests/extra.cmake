# ---- package tool round trip (model package cipher) ----
add_test(NAME package_tool.roundtrip
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:brevant_package>
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/package_tool_roundtrip
          -P ${CMAKE_CURRENT_SOURCE_DIR}/model_cipher/package_tool_roundtrip.cmake)
# ---- end package tool round trip ----
