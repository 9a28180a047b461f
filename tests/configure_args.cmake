# The arguments of a configure of SOURCE_DIR into BINARY_DIR with the
# generator and compiler the suite was given (GENERATOR, CXX), and any more
# named after the output variable, for the checks that configure afresh.
function(arithdemo_configure_args out)
  set(args -S "${SOURCE_DIR}" -B "${BINARY_DIR}" ${ARGN})
  if(GENERATOR)
    list(APPEND args -G "${GENERATOR}")
  endif()
  if(CXX)
    list(APPEND args "-DCMAKE_CXX_COMPILER=${CXX}")
  endif()
  set(${out} "${args}" PARENT_SCOPE)
endfunction()
