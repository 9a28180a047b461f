# Fails unless the C library is the only shared library the binary needs.
# -DREADELF=... -DBINARY=...
execute_process(COMMAND "${READELF}" -d "${BINARY}"
  OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf -d ${BINARY} failed: ${rc}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" entries "${dynamic}")
set(needed)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" library "${entry}")
  list(APPEND needed "${library}")
endforeach()
message(STATUS "NEEDED: ${needed}")
if(NOT needed MATCHES "^libc\\.so\\.[0-9]+$")
  message(FATAL_ERROR "the binary should need the C library alone, but needs: ${needed}")
endif()
