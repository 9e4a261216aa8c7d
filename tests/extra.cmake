# ---- package tool round trip (model package cipher) ----
# The tool built for the target, run through the emulator when cross-compiling.
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "|" package_tool_emulator)
add_test(NAME package_tool.roundtrip
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:brevant_package> "-DEMULATOR=${package_tool_emulator}"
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
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/backend/make_networks.py ${PROJECT_SOURCE_DIR}/tools/onnx_models.py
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
# --- detection model tests: networks of their own (tools/gen_detection_model_networks.py) ---
set(DETECTION_MODEL_NETWORKS ${PROJECT_BINARY_DIR}/detection_model_networks)
add_custom_command(
  OUTPUT ${DETECTION_MODEL_NETWORKS}/colour_marker.onnx ${DETECTION_MODEL_NETWORKS}/regression_stub.onnx
         ${DETECTION_MODEL_NETWORKS}/dark_marker.onnx
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/gen_detection_model_networks.py
          ${DETECTION_MODEL_NETWORKS}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_detection_model_networks.py
          ${PROJECT_SOURCE_DIR}/tools/onnx_models.py
  COMMENT "Writing the detection model test networks")
add_custom_target(detection_model_networks ALL
  DEPENDS ${DETECTION_MODEL_NETWORKS}/colour_marker.onnx ${DETECTION_MODEL_NETWORKS}/regression_stub.onnx)
if(TARGET test_detection)
  add_dependencies(test_detection detection_model_networks)
  target_compile_definitions(test_detection PRIVATE
    DETECTION_MODEL_NETWORKS="${DETECTION_MODEL_NETWORKS}"
    DETECTION_TEST_PASSPHRASE="${BREVANT_PASSPHRASE}")
endif()
# --- end of detection model tests block ---
# ---- engine model package: the generated networks, a config.yaml and class lists ----
# Members in ${ENGINE_PACKAGE_DIR}; packed into engine_package.pkg for the
# engine, JVM and benchmark tests, and into demo/model.pkg for the example
# client. The orientation and classification networks come from
# tools/gen_test_networks.py; the detection network (engine/make_mark_detector.py)
# takes the detector's own input scale, and its channels 0, 1, 2 (red,
# green, blue marks) are the classes table, handwritten and title.
set(ENGINE_PACKAGE_TEXTS ${PROJECT_BINARY_DIR}/engine_package_texts)
set(ENGINE_PACKAGE_DIR ${PROJECT_BINARY_DIR}/engine_package)
set(ENGINE_PACKAGE ${PROJECT_BINARY_DIR}/engine_package.pkg)
set(ENGINE_DEMO_PACKAGE ${PROJECT_BINARY_DIR}/demo/model.pkg)
file(CONFIGURE OUTPUT ${ENGINE_PACKAGE_TEXTS}/config.yaml CONTENT
"dir_target_size: 512
cls_target_size: 640
detection:
  DEVICE: cpu
  DET_METHOD: tcbp
  DET_THRESH: 0.5
  DET_INSIZE: 768
  TOP_NX: 128
  CLASSES: det_classes
")
file(CONFIGURE OUTPUT ${ENGINE_PACKAGE_TEXTS}/main_label.charset CONTENT
"作业\n试卷\n合同\n发票\n名片\n其他\n")
file(CONFIGURE OUTPUT ${ENGINE_PACKAGE_TEXTS}/copy_label.charset CONTENT "原件\n复印件\n翻拍\n")
file(CONFIGURE OUTPUT ${ENGINE_PACKAGE_TEXTS}/det_classes.txt CONTENT
"table\nhandwritten\ntitle\nformula\n")
if(TARGET test_networks AND TARGET brevant_package)
  set(nets ${PROJECT_BINARY_DIR}/test_networks)
  set(mark_detector ${PROJECT_BINARY_DIR}/engine_package_nets/mark_detector.onnx)
  add_custom_command(
    OUTPUT ${mark_detector}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/engine/make_mark_detector.py
            ${PROJECT_BINARY_DIR}/engine_package_nets
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/engine/make_mark_detector.py
            ${PROJECT_SOURCE_DIR}/tools/onnx_models.py
    COMMENT "Writing the engine test detection network")
  add_custom_command(
    OUTPUT ${ENGINE_PACKAGE} ${ENGINE_DEMO_PACKAGE}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ENGINE_PACKAGE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ENGINE_PACKAGE_TEXTS} ${ENGINE_PACKAGE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${nets}/direction.onnx ${ENGINE_PACKAGE_DIR}/direction.mnn
    COMMAND ${CMAKE_COMMAND} -E copy ${nets}/classification.onnx
            ${ENGINE_PACKAGE_DIR}/classification.mnn
    COMMAND ${CMAKE_COMMAND} -E copy ${mark_detector} ${ENGINE_PACKAGE_DIR}/detection.mnn
    COMMAND ${BREVANT_PACKAGE_TOOL} pack ${ENGINE_PACKAGE_DIR} ${ENGINE_PACKAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/demo
    COMMAND ${CMAKE_COMMAND} -E copy ${ENGINE_PACKAGE} ${ENGINE_DEMO_PACKAGE}
    DEPENDS ${PROJECT_BINARY_DIR}/test_networks/.stamp ${mark_detector} ${BREVANT_PACKAGE_TOOL_TARGET}
            ${ENGINE_PACKAGE_TEXTS}/config.yaml ${ENGINE_PACKAGE_TEXTS}/main_label.charset
            ${ENGINE_PACKAGE_TEXTS}/copy_label.charset ${ENGINE_PACKAGE_TEXTS}/det_classes.txt
    COMMENT "Packing the engine test model package")
  add_custom_target(engine_package ALL DEPENDS ${ENGINE_PACKAGE} ${ENGINE_DEMO_PACKAGE})
  add_dependencies(engine_package test_networks)
  if(TARGET test_engine)
    add_dependencies(test_engine engine_package)
    target_compile_definitions(test_engine PRIVATE
      ENGINE_PACKAGE_DIR="${ENGINE_PACKAGE_DIR}" ENGINE_PACKAGE="${ENGINE_PACKAGE}"
      ENGINE_TEST_PASSPHRASE="${BREVANT_PASSPHRASE}")
  endif()
  if(TARGET java_classes)
    add_dependencies(java_classes engine_package)
  endif()
endif()
# ---- end engine model package ----
# ---- hostile package members for the JVM load tests (tests/engine/make_hostile_networks.py) ----
set(HOSTILE_NETWORKS ${PROJECT_BINARY_DIR}/hostile_networks)
add_custom_command(
  OUTPUT ${HOSTILE_NETWORKS}/flat_undeclared.onnx
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/engine/make_hostile_networks.py
          ${HOSTILE_NETWORKS}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/engine/make_hostile_networks.py
          ${PROJECT_SOURCE_DIR}/tools/onnx_models.py
  COMMENT "Writing the hostile test networks")
add_custom_target(hostile_networks ALL DEPENDS ${HOSTILE_NETWORKS}/flat_undeclared.onnx)
if(TARGET java_classes)
  add_dependencies(java_classes hostile_networks)
endif()
# ---- end hostile package members ----
