# ---- package tool round trip (model package cipher) ----
add_test(NAME package_tool.roundtrip
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:brevant_package>
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/package_tool_roundtrip
          -P ${CMAKE_CURRENT_SOURCE_DIR}/model_cipher/package_tool_roundtrip.cmake)
# ---- end package tool round trip ----
# --- backend tests: small networks of their own (tests/backend/make_networks.py) ---
set(BACKEND_TEST_NETWORKS ${PROJECT_BINARY_DIR}/backend_test_networks)
add_custom_command(
  OUTPUT ${BACKEND_TEST_NETWORKS}/two_inputs.onnx ${BACKEND_TEST_NETWORKS}/cast_int32.onnx
         ${BACKEND_TEST_NETWORKS}/cast_uint8.onnx
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/backend/make_networks.py
          ${BACKEND_TEST_NETWORKS}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/backend/make_networks.py
  COMMENT "Writing the backend test networks")
add_custom_target(backend_test_networks DEPENDS ${BACKEND_TEST_NETWORKS}/two_inputs.onnx)
if(TARGET test_backend)
  add_dependencies(test_backend backend_test_networks)
  if(TARGET test_networks)
    add_dependencies(test_backend test_networks)
  endif()
endif()
# --- end of backend tests block ---
# ---- generated test networks (tools/test_networks.cmake) ----
if(TARGET test_networks)
  foreach(exe test_platform test_backend test_engine test_detection test_jni)
    if(TARGET ${exe})
      add_dependencies(${exe} test_networks)
    endif()
  endforeach()
endif()
# ---- end generated test networks ----
