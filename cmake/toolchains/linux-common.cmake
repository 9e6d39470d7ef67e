# The part of the Linux cross toolchains that every CPU shares; the toolchain
# file of each sets CMAKE_SYSTEM_PROCESSOR, OHM_LINUX_TRIPLET and OHM_QEMU
# first. Debian's cross compilers build for the CPU; everything is linked
# statically, so the user-mode emulator (qemu-user) runs the programs without
# a target system's libraries beside them.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${OHM_LINUX_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${OHM_LINUX_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${OHM_LINUX_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# A statically linked glibc program cannot load the system's compiled locales:
# every named locale gives the C locale's data (tests/platform stands aside).
set(OHM_STATIC_GLIBC ON)

# Test programs, test discovery and the golden files run under the emulator.
find_program(OHM_QEMU_PROGRAM ${OHM_QEMU})
if(NOT OHM_QEMU_PROGRAM)
  message(FATAL_ERROR "${OHM_QEMU} not found: install qemu-user (scripts/deps/cross.txt)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${OHM_QEMU_PROGRAM})
# The CPU the tests run on is emulated, not the real one: tests that compare
# against the host's own hardware say so and stand aside (tests/core).
set(OHM_EMULATED_CPU ON)
