# Cross build for 64-bit IBM Z Linux, big-endian, with Debian's g++-s390x-linux-gnu; qemu-user
# runs the tests against the target's C library in /usr/s390x-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(target_triple s390x-linux-gnu)
set(CMAKE_C_COMPILER ${target_triple}-gcc)
set(CMAKE_CXX_COMPILER ${target_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${target_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TRAVIX_QEMU qemu-s390x)
if(TRAVIX_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TRAVIX_QEMU} -L /usr/${target_triple})
endif()
