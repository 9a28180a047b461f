# WASI as CMake before 3.27 does not know it: programs are .wasm modules.
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
