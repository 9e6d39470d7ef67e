# Cross-compiling for Linux on 32-bit x86 (i686) with Debian's cross compiler;
# the programs run under qemu-i386.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(OHM_LINUX_TRIPLET i686-linux-gnu)
set(OHM_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-common.cmake)
