# 64-bit ARM (Debian arm64): cmake -DCMAKE_TOOLCHAIN_FILE=this -DBREVANT_TARGET_ROOT=DIR
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BREVANT_TARGET_TRIPLE aarch64-linux-gnu)
set(BREVANT_TARGET_DEBARCH arm64)
set(BREVANT_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
