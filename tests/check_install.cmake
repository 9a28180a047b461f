# Installs the build into an empty prefix and checks that what lands there
# is what docs/packaging.md's table says installs, where the build's own
# GNUInstallDirs put it (in script mode it knows no target, and warns).
# -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DMANDIR=... -DDOCDIR=...
# -DDOCUMENT=...: docs/packaging.md; [-DCONFIG=...]
# [-DMANUAL_DIRS=fr;de...]: the languages' folders of the translated manual
# pages that the build made (cmake/translations.cmake)
# -DWHY_FILE=...: the explanation that every manual page names;
# -DWHY_HTML=ON|OFF: whether the build installs it (ARITHDEMO_WHY_HTML)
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

# The document's table: each row's path below one of GNUInstallDirs'
# folders, LANG in it standing for each translation's folder, and a row
# that is "with ARITHDEMO_WHY_HTML" only where the build has that option.
file(READ "${DOCUMENT}" text)
string(FIND "${text}" "\n## What installs where\n" at)
set(section "")
if(at GREATER -1)
  string(SUBSTRING "${text}" ${at} -1 section)
  string(SUBSTRING "${section}" 1 -1 section)
  string(FIND "${section}" "\n## " next)
  string(SUBSTRING "${section}" 0 ${next} section)
endif()
string(REPLACE ";" "," section "${section}")
string(REPLACE "\n" ";" lines "${section}")
set(rows ${lines})
list(FILTER rows INCLUDE REGEX "^\\| .*`\\$\\{CMAKE_INSTALL_[A-Z]+\\}/")
if(NOT rows)
  message(FATAL_ERROR "${DOCUMENT} has no table of what installs where")
endif()
set(expected)
foreach(row IN LISTS rows)
  string(REGEX MATCH "`\\$\\{CMAKE_INSTALL_([A-Z]+)\\}/([^`]+)`" path "${row}")
  set(folder "${CMAKE_MATCH_1}")
  set(rest "${CMAKE_MATCH_2}")
  if(NOT folder MATCHES "^(BINDIR|MANDIR|DOCDIR)$")
    message(FATAL_ERROR "the document names CMAKE_INSTALL_${folder}, which "
      "this test is not given")
  endif()
  if(row MATCHES "\\| with `ARITHDEMO_WHY_HTML` \\|$" AND NOT WHY_HTML)
    continue()
  endif()
  if(rest MATCHES "(^|/)LANG/")
    foreach(dir IN LISTS MANUAL_DIRS)
      string(REPLACE "LANG" "${dir}" one "${rest}")
      list(APPEND expected "${${folder}}/${one}")
    endforeach()
  else()
    list(APPEND expected "${${folder}}/${rest}")
  endif()
endforeach()
set(pages ${expected})
list(FILTER pages INCLUDE REGEX "/man1/arithdemo\\.1$")
foreach(path IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "expected what ${DOCUMENT} says installs, "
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
  string(REPLACE "\\:" "" text "${text}") # its break points
  string(FIND "${text}" "\\fI${WHY_FILE}\\fP" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${page} does not name the explanation, ${WHY_FILE}")
  endif()
endforeach()
