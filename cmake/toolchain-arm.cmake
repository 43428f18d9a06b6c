# Cross build for 32-bit ARM Linux with Debian's cross compilers and an extracted Debian root
# of the target as the sysroot (scripts/cross.sh makes one).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-arm.cmake -DSORBENIX_SYSROOT=DIR
#         [-DSORBENIX_TRIPLET=arm-linux-gnueabi|arm-linux-gnueabihf]
# Tests run under qemu-user with the sysroot's libraries (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

# try_compile runs configure with this file again: hand the choices on to it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SORBENIX_SYSROOT SORBENIX_TRIPLET)
if(NOT SORBENIX_SYSROOT)
  message(FATAL_ERROR "toolchain-arm: set SORBENIX_SYSROOT to the target's root folder")
endif()
if(NOT SORBENIX_TRIPLET)
  set(SORBENIX_TRIPLET arm-linux-gnueabi)
endif()

set(CMAKE_SYSROOT ${SORBENIX_SYSROOT})
set(CMAKE_C_COMPILER ${SORBENIX_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${SORBENIX_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# moc, rcc and the other Qt tools are the build machine's own; without the host's CMake folder
# Qt would look for them in the sysroot and run ARM binaries.
set(QT_HOST_PATH /usr)
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
  OUTPUT_VARIABLE host_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT host_multiarch)
  set(host_multiarch x86_64-linux-gnu)
endif()
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${host_multiarch}/cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L ${SORBENIX_SYSROOT}
  -E LD_LIBRARY_PATH=/usr/lib/${SORBENIX_TRIPLET}:/lib/${SORBENIX_TRIPLET})

# GCC notes on every std::sort of a small struct that its passing changed in GCC 7.1 on ARM:
# everything here is built by one compiler, so the notes only bury the real diagnostics.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-psabi")
