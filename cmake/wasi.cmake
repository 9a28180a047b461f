# Builds for WebAssembly with WASI (wasm32-wasi), with clang and Debian's
# wasi-libc, as the web page runs it: at -O2, like the matrix's row, and
# stripped, since the page carries the module in every load.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--strip-all")
