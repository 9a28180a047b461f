# Configures the source tree afresh, as the README's command does, and fails
# on any CMake warning or error it prints, showing the whole output: a
# warning printed on every configure is one that readers learn to ignore.
# -DSOURCE_DIR=... -DBINARY_DIR=... [-DGENERATOR=...] [-DCXX=...]
file(REMOVE_RECURSE "${BINARY_DIR}")
include(${CMAKE_CURRENT_LIST_DIR}/configure_args.cmake)
arithdemo_configure_args(args)
execute_process(COMMAND "${CMAKE_COMMAND}" ${args}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE rc)
file(REMOVE_RECURSE "${BINARY_DIR}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the configure failed (${rc}):\n${output}")
endif()
if(output MATCHES "CMake (Deprecation )?(Warning|Error)")
  message(FATAL_ERROR "the configure printed a warning:\n${output}")
endif()
message(STATUS "the configure printed no warning")
