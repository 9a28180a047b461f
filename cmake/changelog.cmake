# CHANGELOG.md is the one record of when each version was released and what
# it changed: its heading "## [X.Y.Z] - YYYY-MM-DD" gives the date that the
# manual page and the Debian changelog show, and the entries under it are
# the Debian changelog's. project() in CMakeLists.txt names the version.
#
# Included, arithdemo_read_changelog(VERSION) sets
#   ARITHDEMO_RELEASED        TRUE when CHANGELOG.md has the version's heading
#   ARITHDEMO_RELEASE_DATE    its date, YYYY-MM-DD
#   ARITHDEMO_RELEASE_CHANGES the entries under it, as Markdown
# A version without its heading yet is still being made: its date is the day
# of SOURCE_DATE_EPOCH (or today), its changes those under [Unreleased]
# (with a warning when there are none: a build all the same, not a release).
#
# Run as a script, it is tools/release's test that a version may ship:
#   cmake -DVERSION=X.Y.Z -P cmake/changelog.cmake
# fails, saying why, unless CHANGELOG.md has the version's heading and
# nothing under [Unreleased]; it prints the release date.

# arithdemo_changelog_section(TEXT NAME FOUND HEADING BODY): the section
# "## [NAME]...": whether it is there, the rest of its heading line, and
# the lines up to the next "## " heading.
function(arithdemo_changelog_section text name found_var heading_var body_var)
  string(REPLACE "." "\\." pattern "${name}")
  string(REGEX MATCH "\n## \\[${pattern}\\]([^\n]*)(\n.*|$)" found "\n${text}")
  set(heading "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "\n## .*" "" body "${CMAKE_MATCH_2}")
  if(found)
    set(${found_var} TRUE PARENT_SCOPE)
  else()
    set(${found_var} FALSE PARENT_SCOPE)
  endif()
  set(${heading_var} "${heading}" PARENT_SCOPE)
  set(${body_var} "${body}" PARENT_SCOPE)
endfunction()

set(ARITHDEMO_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md)

function(arithdemo_read_changelog version)
  file(READ ${ARITHDEMO_CHANGELOG} text)
  arithdemo_changelog_section("${text}" "${version}" released heading changes)
  if(released)
    if(NOT heading MATCHES "^ - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
      message(FATAL_ERROR "CHANGELOG.md: the heading of ${version} wants "
        "the form '## [${version}] - YYYY-MM-DD', not '## [${version}]${heading}'")
    endif()
    set(date ${CMAKE_MATCH_1})
  else()
    arithdemo_changelog_section("${text}" Unreleased found heading changes)
    if(NOT changes MATCHES "(^|\n)- ")
      # A build all the same; tools/release will not ship it.
      message(WARNING "CHANGELOG.md has no heading for ${version} and "
        "no entries under [Unreleased]")
      set(changes "- No changes recorded yet.")
    endif()
    # string(TIMESTAMP) takes SOURCE_DATE_EPOCH when it is set.
    string(TIMESTAMP date "%Y-%m-%d" UTC)
  endif()
  set(ARITHDEMO_RELEASED ${released} PARENT_SCOPE)
  set(ARITHDEMO_RELEASE_DATE ${date} PARENT_SCOPE)
  set(ARITHDEMO_RELEASE_CHANGES "${changes}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT VERSION)
    message(FATAL_ERROR "usage: cmake -DVERSION=X.Y.Z -P cmake/changelog.cmake")
  endif()
  file(READ ${ARITHDEMO_CHANGELOG} text)
  arithdemo_changelog_section("${text}" Unreleased found heading unreleased)
  if(unreleased MATCHES "(^|\n)- ")
    message(FATAL_ERROR "CHANGELOG.md holds entries under [Unreleased]: "
      "move them under a heading '## [${VERSION}] - YYYY-MM-DD' to release")
  endif()
  arithdemo_changelog_section("${text}" ${VERSION} released heading changes)
  if(NOT released)
    message(FATAL_ERROR "CHANGELOG.md has no heading for ${VERSION}, the "
      "version that project() in CMakeLists.txt names")
  endif()
  arithdemo_read_changelog(${VERSION})
  message("${ARITHDEMO_RELEASE_DATE}")
endif()
