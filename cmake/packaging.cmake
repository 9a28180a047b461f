# The files that only the release artefacts hold, and CPack's settings for
# making them: the Windows zips, the Debian package and the web zip (what
# each installs is in install.cmake). tools/release drives it through
# CMakePresets.json.

# LICENSE and README.md as text that Notepad shows as lines.
function(write_with_crlf source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${destination} "${text}")
endfunction()

# gzip as Debian policy wants it: best compression, no name or time stored.
function(gzip_for_debian source destination)
  find_program(GZIP_EXECUTABLE gzip REQUIRED)
  execute_process(COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${source}
    OUTPUT_FILE ${destination} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${source} failed: ${rc}")
  endif()
endfunction()

set(ARITHDEMO_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/doc)
set(doc_dir ${ARITHDEMO_DOC_DIR})
if(WIN32)
  write_with_crlf(${PROJECT_SOURCE_DIR}/README.md ${doc_dir}/README.txt)
  write_with_crlf(${PROJECT_SOURCE_DIR}/LICENSE ${doc_dir}/LICENSE.txt)
elseif(ARITHDEMO_DEBIAN_PACKAGE)
  # The Debian changelog entry is this version's entry in CHANGELOG.md.
  file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog)
  string(REGEX MATCH
    "\n## \\[${PROJECT_VERSION}\\] - ([0-9-]+)\n(.*)" entry "${changelog}")
  if(NOT entry)
    message(FATAL_ERROR "CHANGELOG.md has no entry for ${PROJECT_VERSION}")
  endif()
  set(release_date ${CMAKE_MATCH_1})
  string(REGEX REPLACE "\n## .*" "" changes "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "(^|\n)### [^\n]*" "" changes "${changes}")
  string(REGEX REPLACE "(^|\n)- " "\\1  * " changes "${changes}")
  string(REGEX REPLACE "\n  ([^ *])" "\n    \\1" changes "${changes}")
  string(REGEX REPLACE "\n\n+" "\n" changes "${changes}")
  string(STRIP "${changes}" changes)
  execute_process(COMMAND date -u -R -d ${release_date}
    OUTPUT_VARIABLE release_time OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT release_time)
    message(FATAL_ERROR "date cannot read the release date ${release_date} "
      "of CHANGELOG.md")
  endif()
  file(WRITE ${doc_dir}/changelog
    "arithdemo (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
    "  ${changes}\n\n -- ${ARITHDEMO_MAINTAINER}  ${release_time}\n")
  gzip_for_debian(${doc_dir}/changelog ${doc_dir}/changelog.gz)

  # The MIT licence, in Debian's machine-readable form (where it is Expat).
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${license}")
  set(holders "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" terms "${license}")
  string(STRIP "${terms}" terms)
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " terms "${terms}")
  file(WRITE ${doc_dir}/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: arithdemo\n\n"
    "Files: *\nCopyright: ${holders}\nLicense: Expat\n ${terms}\n")

  gzip_for_debian(${CMAKE_CURRENT_BINARY_DIR}/arithdemo.1 ${doc_dir}/arithdemo.1.gz)
endif()

set(CPACK_PACKAGE_NAME arithdemo)
set(CPACK_PACKAGE_VENDOR "the arithdemo authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[
arithdemo prints four results that the machine computes while it runs: the
square of 40000 as a signed and of 50000 as an unsigned 32-bit integer, and
the sum of -d, d and c, held in single precision and added in double
precision, grouped in two ways that give two different results. The output
is the same on every machine and build. It is meant for students and
teachers of computer arithmetic.]])
set(CPACK_STRIP_FILES ON)
# Archive members get the file times of the staged files; pin them.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/pin-file-times.cmake)

if(WIN32)
  set(CPACK_PACKAGE_FILE_NAME
    arithdemo-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
elseif(CMAKE_SYSTEM_NAME STREQUAL "WASI")
  set(CPACK_PACKAGE_FILE_NAME arithdemo-${PROJECT_VERSION}-web)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ARITHDEMO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
