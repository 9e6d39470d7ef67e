# WebAssembly with the distribution's emscripten (em++, clang 14). The page
# (preset wasm) and the command-line tools and tests run by Node (preset
# wasm-node) share this file. Debian ships emscripten's system libraries
# prebuilt (a frozen cache under /usr/share/emscripten/cache), so a first build
# builds none of them and EM_CACHE need not be set.
if(DEFINED ENV{EMSCRIPTEN})
  set(OHM_EMSCRIPTEN_ROOT "$ENV{EMSCRIPTEN}")
else()
  set(OHM_EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
include("${OHM_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# The core reports every failure by throwing: exceptions on, in every object
# and at the link. WebAssembly's own exception handling, not emscripten's
# emulation through JavaScript (which wraps every call that may throw in a
# call out to JavaScript and back): smaller code, no glue, and offered by
# every engine the page runs in and by Node 18. The C++ library predates
# std::bit_cast: a stand-in over the compiler's builtin comes before every
# source.
set(CMAKE_CXX_FLAGS_INIT
    "-fwasm-exceptions -include ${CMAKE_CURRENT_LIST_DIR}/../emscripten/bit_cast.h")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")

# Programs run by Node (OHM_WASM_NODE): files and standard streams are the
# host's own (byte for byte, no line buffering of their own), and the module
# is compiled before main runs, so nothing is fetched.
option(OHM_WASM_NODE "Link programs for Node rather than for a browser" OFF)
if(OHM_WASM_NODE)
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
         " -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1")
else()
  # The page's code asks no type for its name or its dynamic type, so the page
  # carries no run-time type information beyond what its exceptions need
  # (which the compiler keeps for every type thrown or caught); with it, the
  # mangled name of every std::function's target would go into the page.
  string(APPEND CMAKE_CXX_FLAGS_INIT " -fno-rtti")
  # Optimised as one program at the link: the window heart's code that the
  # page's one entry never reaches goes, and what it calls once is inlined.
  string(APPEND CMAKE_CXX_FLAGS_INIT " -flto")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -flto")
endif()

# The link's JavaScript optimiser needs acorn, which the distribution installs
# beside Node's own modules rather than on Node's default search path.
find_path(OHM_NODE_MODULES acorn PATHS /usr/share/nodejs /usr/lib/nodejs NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(OHM_NODE_MODULES)
  set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${OHM_NODE_MODULES}")
endif()
