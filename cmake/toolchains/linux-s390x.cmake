# Cross-compiling for Linux on IBM Z (s390x, big-endian) with Debian's cross
# compiler; the programs run under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(OHM_LINUX_TRIPLET s390x-linux-gnu)
set(OHM_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-common.cmake)
