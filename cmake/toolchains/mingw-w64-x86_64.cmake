# Cross-compiling for Windows (x86_64) with Debian's MinGW-w64 compilers.
# The posix-thread variant of the compiler gives the full C++ thread library;
# everything is linked statically, so the .exe needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(OHM_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${OHM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OHM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${OHM_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${OHM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# GCC 12 warns falsely about overlapping copies inside std::string when it
# inlines deeply (-O2/-O3, GCC bug 105329); its -Wrestrict is of no use here.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
