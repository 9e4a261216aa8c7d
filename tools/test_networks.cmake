# test_networks: the generated ONNX networks of the tests, written into
# ${PROJECT_BINARY_DIR}/test_networks at build time (list and meaning at the
# top of gen_test_networks.py).
set(BREVANT_TEST_NETWORKS_DIR ${PROJECT_BINARY_DIR}/test_networks)
set(BREVANT_TEST_NETWORKS_STAMP ${BREVANT_TEST_NETWORKS_DIR}/.stamp)
add_custom_command(
  OUTPUT ${BREVANT_TEST_NETWORKS_STAMP}
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/gen_test_networks.py ${BREVANT_TEST_NETWORKS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${BREVANT_TEST_NETWORKS_STAMP}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/gen_test_networks.py ${CMAKE_CURRENT_LIST_DIR}/onnx_models.py
  COMMENT "Generating the test networks"
  VERBATIM)
add_custom_target(test_networks DEPENDS ${BREVANT_TEST_NETWORKS_STAMP})
