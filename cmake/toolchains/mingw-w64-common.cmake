# The part of the MinGW-w64 toolchains that both word sizes share; the
# toolchain file of each sets CMAKE_SYSTEM_PROCESSOR and OHM_MINGW_TRIPLET
# first. The posix-thread variant of the compiler gives the full C++ thread
# library; everything is linked statically, so the .exe needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${OHM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OHM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${OHM_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${OHM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
