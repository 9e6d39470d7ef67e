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

# The oldest Windows the programs run on is Vista (6.0): the C++ run-time
# imports functions that came with it (GetTickCount64 among them). The headers
# offer nothing newer, and the executables' headers declare that version, so
# that an older system refuses them cleanly instead of failing on a missing
# import (tests/win32/pe_versions_check.py compares the two).
set(OHM_WINDOWS_VERSION_FLAGS "-D_WIN32_WINNT=0x0600 -DWINVER=0x0600")
set(CMAKE_C_FLAGS_INIT "${OHM_WINDOWS_VERSION_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${OHM_WINDOWS_VERSION_FLAGS}")
set(CMAKE_RC_FLAGS_INIT "${OHM_WINDOWS_VERSION_FLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
       " -Wl,--major-os-version,6,--minor-os-version,0"
       " -Wl,--major-subsystem-version,6,--minor-subsystem-version,0")
