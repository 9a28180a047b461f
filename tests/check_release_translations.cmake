# A release build stops where po4a is missing, rather than make the package
# and the zips with the manual page and the README in English alone, while
# a plain build goes on without it. The release build is configured with
# the cache variables of the presets' "release", which every preset of
# tools/release inherits; po4a is taken away by naming no program for it,
# which find_program then keeps.
# -DSOURCE_DIR=... -DBINARY_DIR=... [-DGENERATOR=...] [-DCXX=...]
file(READ "${SOURCE_DIR}/CMakePresets.json" presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
set(release_options)
foreach(i RANGE ${last})
  string(JSON name GET "${presets}" configurePresets ${i} name)
  if(name STREQUAL "release")
    string(JSON variables GET "${presets}" configurePresets ${i} cacheVariables)
    string(JSON n LENGTH "${variables}")
    math(EXPR n "${n} - 1")
    foreach(j RANGE ${n})
      string(JSON key MEMBER "${variables}" ${j})
      string(JSON value GET "${variables}" ${key})
      list(APPEND release_options "-D${key}=${value}")
    endforeach()
  endif()
endforeach()
if(NOT release_options)
  message(FATAL_ERROR "CMakePresets.json has no \"release\" preset with "
    "cache variables")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/configure_args.cmake)
arithdemo_configure_args(args -DPO4A_EXECUTABLE=)
set(refusal "po4a not found: the manual page and the Windows")
foreach(build release plain)
  file(REMOVE_RECURSE "${BINARY_DIR}")
  if(build STREQUAL "release")
    set(options ${release_options})
  else()
    set(options -DBUILD_TESTING=OFF)
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" ${args} ${options}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE rc)
  string(REGEX REPLACE "[ \n]+" " " said "${output}")
  if(build STREQUAL "release" AND (rc EQUAL 0 OR NOT said MATCHES "${refusal}"))
    message(FATAL_ERROR "the release's configure (${release_options}) went on "
      "without po4a (${rc}):\n${output}")
  elseif(build STREQUAL "plain" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "a plain configure failed without po4a (${rc}):\n"
      "${output}")
  endif()
endforeach()
file(REMOVE_RECURSE "${BINARY_DIR}")
message(STATUS "without po4a, the release's configure stops and a plain one "
  "goes on")
