# 32-bit ARM (Debian armhf): cmake -DCMAKE_TOOLCHAIN_FILE=this -DBREVANT_TARGET_ROOT=DIR
set(CMAKE_SYSTEM_PROCESSOR arm)
set(BREVANT_TARGET_TRIPLE arm-linux-gnueabihf)
set(BREVANT_TARGET_DEBARCH armhf)
set(BREVANT_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
