# Installs the build into an empty prefix and checks what lands there, where
# the build's own GNUInstallDirs put it (in script mode it knows no target,
# and warns).
# -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DMANDIR=... [-DCONFIG=...]
# [-DMANUAL_DIRS=fr;de...]: the languages' folders of the translated manual
# pages that the build made (cmake/translations.cmake)
# -DWHY_FILE=...: the explanation that every manual page names; with
# -DWHY_HTML=ON -DDOCDIR=..., the build's why.html, installed there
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

set(expected "${BINDIR}/arithdemo")
set(pages "${MANDIR}/man1/arithdemo.1")
foreach(dir IN LISTS MANUAL_DIRS)
  list(APPEND pages "${MANDIR}/${dir}/man1/arithdemo.1")
endforeach()
list(APPEND expected ${pages})
if(WHY_HTML)
  list(APPEND expected "${DOCDIR}/why.html")
endif()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "expected the program, its manual pages and what "
    "the options add to them, "
    "${expected}, found: ${installed}")
endif()

# Each manual page sends its reader to the explanation: where the build
# installs it, to the file installed (below the prefix it was made for).
if(WHY_HTML AND NOT WHY_FILE MATCHES "/${DOCDIR}/why\\.html$")
  message(FATAL_ERROR "the manual pages name ${WHY_FILE}, not the "
    "installed ${DOCDIR}/why.html")
endif()
foreach(page IN LISTS pages)
  file(READ "${PREFIX}/${page}" text)
  string(FIND "${text}" "\\fI${WHY_FILE}\\fP" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${page} does not name the explanation, ${WHY_FILE}")
  endif()
endforeach()
