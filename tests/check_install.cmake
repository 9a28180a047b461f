# Installs the build into an empty prefix and checks what lands there, where
# the build's own GNUInstallDirs put it (in script mode it knows no target,
# and warns).
# -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DMANDIR=... [-DCONFIG=...]
file(REMOVE_RECURSE "${PREFIX}")
set(config_args)
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" ${config_args}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

foreach(path "${BINDIR}/arithdemo" "${MANDIR}/man1/arithdemo.1")
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(LENGTH installed count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected the program and its manual page, found: ${installed}")
endif()
