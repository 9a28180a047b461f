# Installs the build into an empty prefix and checks what lands there, where
# the build's own GNUInstallDirs put it (in script mode it knows no target,
# and warns).
# -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DMANDIR=... [-DCONFIG=...]
# [-DMANUAL_DIRS=fr;de...]: the languages' folders of the translated manual
# pages that the build made (cmake/translations.cmake)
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

set(expected "${BINDIR}/arithdemo" "${MANDIR}/man1/arithdemo.1")
foreach(dir IN LISTS MANUAL_DIRS)
  list(APPEND expected "${MANDIR}/${dir}/man1/arithdemo.1")
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "expected the program and its manual pages, "
    "${expected}, found: ${installed}")
endif()
