# Builds for WebAssembly with WASI (wasm32-wasi), with clang and Debian's
# wasi-libc, as the web page runs it: at -O2, like the matrix's row, and
# stripped, since the page carries the module in every load.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# The one place the page's level is set. Not CMAKE_CXX_FLAGS_RELEASE_INIT:
# CMake appends its own "-O3 -DNDEBUG" to that, and the later -O3 wins. A
# cache entry made here stands, since CMake only fills in one not yet there
# (so a build folder configured before this needs cmake --fresh).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING
  "Flags of the Release build for WASI: the web page's module at -O2")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--strip-all")
