# Shared part of the cross toolchains: Debian's cross compiler for
# BREVANT_TARGET_TRIPLE, a target root made of Debian's own packages
# (scripts/cross makes it) as the sysroot, and qemu-user as the emulator that
# runs test discovery and the tests.
#
# The root comes from -DBREVANT_TARGET_ROOT=DIR or the environment variable of
# the same name.
if(NOT BREVANT_TARGET_ROOT AND DEFINED ENV{BREVANT_TARGET_ROOT})
  set(BREVANT_TARGET_ROOT "$ENV{BREVANT_TARGET_ROOT}")
endif()
if(NOT BREVANT_TARGET_ROOT OR NOT EXISTS "${BREVANT_TARGET_ROOT}/usr/lib/${BREVANT_TARGET_TRIPLE}")
  message(FATAL_ERROR "BREVANT_TARGET_ROOT must name a ${BREVANT_TARGET_TRIPLE} root (scripts/cross makes one)")
endif()
# try_compile projects read this file again; they need the root too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BREVANT_TARGET_ROOT)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${BREVANT_TARGET_TRIPLE}-gcc-12)
set(CMAKE_CXX_COMPILER ${BREVANT_TARGET_TRIPLE}-g++-12)
set(CMAKE_SYSROOT "${BREVANT_TARGET_ROOT}")

# Programs from the host; libraries, headers and packages from the root only.
set(CMAKE_FIND_ROOT_PATH "${BREVANT_TARGET_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${BREVANT_TARGET_ROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${BREVANT_TARGET_ROOT}/usr/lib/${BREVANT_TARGET_TRIPLE}/pkgconfig:${BREVANT_TARGET_ROOT}/usr/share/pkgconfig")

# Debian builds everything here with GCC 12: the notes on argument passing
# that changed in GCC 7.1 and 10.1 concern only code built by older compilers.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-psabi")

set(CMAKE_CROSSCOMPILING_EMULATOR ${BREVANT_QEMU} -L "${BREVANT_TARGET_ROOT}")

# The JNI headers are the same on every Linux architecture: the host JDK's,
# given directly (find_package(JNI) looks only inside the root here).
if(NOT BREVANT_HOST_JDK)
  set(BREVANT_HOST_JDK /usr/lib/jvm/java-17-openjdk-amd64)
endif()
set(BREVANT_JNI_INCLUDE_DIRS "${BREVANT_HOST_JDK}/include" "${BREVANT_HOST_JDK}/include/linux")
# The JVM tests run on the root's own Java runtime, through the emulator.
set(BREVANT_TARGET_JAVA "${BREVANT_TARGET_ROOT}/usr/lib/jvm/java-17-openjdk-${BREVANT_TARGET_DEBARCH}/bin/java")
