# The warnings every target of this project is built with, as one INTERFACE
# target that each links. Run as a script (cmake -P cmake/warnings.cmake), it
# prints them, for tools that drive a compiler by hand.
set(ARITHDEMO_WARNING_FLAGS -Wall -Wextra -Wpedantic)

if(CMAKE_SCRIPT_MODE_FILE)
  list(JOIN ARITHDEMO_WARNING_FLAGS " " flags)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${flags}")
  return()
endif()

add_library(arithdemo_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(arithdemo_warnings INTERFACE ${ARITHDEMO_WARNING_FLAGS})
endif()
