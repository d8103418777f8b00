# 32-bit ARM Linux (armhf), the player's target, with Debian's cross
# compiler (crossbuild-essential-armhf) and the multiarch :armhf libraries
# (libtinyxml-dev:armhf, libgtest-dev:armhf) found under /usr/lib/arm-linux-gnueabihf.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Libraries are looked up in /usr/lib/arm-linux-gnueabihf (the library
# architecture above), so the host's own x86-64 copies are never picked;
# build tools such as pkg-config still run on the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# The test programs run under qemu-user with the multiarch armhf libc
# (libc6:armhf) and no -L prefix: mixing in the cross toolchain's own libc
# under /usr/arm-linux-gnueabihf makes pthread_create crash.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(QEB_QEMU_ARM qemu-arm REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEB_QEMU_ARM})
endif()

# GCC notes that std::initializer_list and vector iterators are passed
# differently than before GCC 7.1; everything here is built by one
# compiler, and no such type crosses the C interface.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
