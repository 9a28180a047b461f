# Every "N builds" that a document gives must be the count that
# tools/matrix --list prints, so that the table of platforms and the prose
# about it cannot drift apart. -DPYTHON=... -DSOURCE_DIR=... -DDOCUMENT=...
execute_process(COMMAND "${PYTHON}" "${SOURCE_DIR}/tools/matrix" --list
  OUTPUT_VARIABLE listed RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tools/matrix --list failed: ${rc}")
endif()
string(REGEX MATCH "([0-9]+) builds\n$" last "${listed}")
set(count ${CMAKE_MATCH_1})
file(READ "${DOCUMENT}" text)
string(REGEX MATCHALL "[0-9]+ builds" claims "${text}")
if(NOT claims)
  message(FATAL_ERROR "${DOCUMENT} does not say how many builds the matrix makes")
endif()
foreach(claim IN LISTS claims)
  if(NOT claim STREQUAL "${count} builds")
    message(FATAL_ERROR "${DOCUMENT} says ${claim}; tools/matrix --list counts ${count} builds")
  endif()
endforeach()
message(STATUS "${DOCUMENT} and tools/matrix agree: ${count} builds")
