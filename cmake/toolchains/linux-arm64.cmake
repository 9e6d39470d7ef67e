# Cross-compiling for Linux on 64-bit ARM (aarch64) with Debian's cross compiler;
# the programs run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(OHM_LINUX_TRIPLET aarch64-linux-gnu)
set(OHM_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-common.cmake)
