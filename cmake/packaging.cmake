# The files that only the release artefacts hold, and CPack's settings for
# making them: the Windows zips, the Debian package and the web zip (what
# each installs is in install.cmake). tools/release drives it through
# CMakePresets.json.

# Text that Notepad shows as lines.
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

# The licence notices of the libraries that the link copies into the
# program, which their licences ask to go with it: each is the copyright file
# of the Debian package that the build takes the library from, read here,
# so that the notices are those of the very libraries linked, and change only
# when those packages do, as the program's bytes do.
# arithdemo_write_notices(DESTINATION PLATFORM LICENSE LIBRARY WHAT [LIBRARY WHAT]...)
# LICENSE names the file beside it that holds arithdemo's own licence;
# LIBRARY is a name that the compiler's -print-file-name finds, or "-" for
# the compiler's own runtime library (-print-libgcc-file-name).
function(arithdemo_write_notices destination platform license)
  set(target)
  if(CMAKE_CXX_COMPILER_TARGET)
    set(target --target=${CMAKE_CXX_COMPILER_TARGET})
  endif()
  set(text "arithdemo ${PROJECT_VERSION} for ${platform} has the libraries \
below linked into it; they are not arithdemo's own work, and their licences \
ask that these notices go with it. Each notice is the copyright file of the \
Debian package that the build took the library from. arithdemo's own \
licence is in ${license}.\n")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args library what)
    if(library STREQUAL "-")
      set(ask --print-libgcc-file-name)
    else()
      set(ask -print-file-name=${library})
    endif()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${target} ${ask}
      OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REAL_PATH "${file}" file)
    execute_process(COMMAND dpkg-query -S ${file}
      OUTPUT_VARIABLE owner RESULT_VARIABLE rc ERROR_QUIET)
    if(NOT rc EQUAL 0 OR NOT owner MATCHES "^([^:, ]+)")
      message(FATAL_ERROR "no Debian package holds ${file} (${what}), so "
        "there is no copyright file to take its notice from")
    endif()
    set(package ${CMAKE_MATCH_1})
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${package}
      OUTPUT_VARIABLE package_version)
    file(READ /usr/share/doc/${package}/copyright notice)
    string(REPEAT "=" 72 rule)
    string(APPEND text "\n${rule}\n${what}\n(Debian package ${package} \
${package_version}, /usr/share/doc/${package}/copyright)\n${rule}\n\n${notice}")
  endwhile()
  file(WRITE ${destination} "${text}")
endfunction()

# The explanation, docs/why.md, as one HTML file that opens offline with its
# figures and tables, made by the web page's own renderer, for the packages
# that have no web page.
function(arithdemo_standalone_why destination)
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    message(FATAL_ERROR "The packages' explanation, why.html, is made by "
      "web/make-page: install the Debian package python3.")
  endif()
  file(GLOB figures ${PROJECT_SOURCE_DIR}/docs/*.svg)
  add_custom_command(OUTPUT ${destination}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/web/make-page
      --why ${destination} --version ${PROJECT_VERSION}
      --description "${PROJECT_DESCRIPTION}"
    DEPENDS ${PROJECT_SOURCE_DIR}/web/make-page ${PROJECT_SOURCE_DIR}/web/explanation.py
      ${PROJECT_SOURCE_DIR}/web/why.html.in ${PROJECT_SOURCE_DIR}/web/style.css
      ${PROJECT_SOURCE_DIR}/web/messages.json
      ${PROJECT_SOURCE_DIR}/docs/why.md ${figures}
      ${PROJECT_SOURCE_DIR}/src/arithdemo.cpp ${PROJECT_SOURCE_DIR}/LICENSE
    VERBATIM)
  add_custom_target(standalone_why ALL DEPENDS ${destination})
endfunction()

set(CPACK_PACKAGE_VENDOR "the arithdemo authors")
set(ARITHDEMO_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/doc)
set(doc_dir ${ARITHDEMO_DOC_DIR})
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(platform "Windows, 32-bit (${CMAKE_SYSTEM_PROCESSOR})")
  else()
    set(platform "Windows, 64-bit (${CMAKE_SYSTEM_PROCESSOR})")
  endif()
  # The learner's README, written for this zip, with the program's own
  # output as the lines it shows, in English and in the languages of po/
  # (cmake/translations.cmake); the explanation beside it opens offline.
  file(READ ${PROJECT_SOURCE_DIR}/tests/expected_output.txt output)
  string(REPLACE "\n" "\n   " output "${output}")
  math(EXPR bits "${CMAKE_SIZEOF_VOID_P} * 8")
  arithdemo_windows_readmes(${doc_dir} ${bits} ${CMAKE_SYSTEM_PROCESSOR}
    "${output}" ARITHDEMO_README_FILES)
  arithdemo_standalone_why(${doc_dir}/why.html)
  write_with_crlf(${PROJECT_SOURCE_DIR}/LICENSE ${doc_dir}/LICENSE.txt)
  # -static takes in the MinGW-w64 start-up code and C runtime and GCC's
  # low-level runtime; the program uses nothing of libstdc++ or winpthreads,
  # and the link map shows none of their members.
  arithdemo_write_notices(${doc_dir}/notices "${platform}" LICENSE.txt
    libmingwex.a "MinGW-w64's runtime: start-up code (crt2.o), libmingw32, libmingwex and the import libraries of Windows' DLLs"
    - "GCC's low-level runtime, libgcc, and its start-up files crtbegin.o and crtend.o")
  write_with_crlf(${doc_dir}/notices ${doc_dir}/THIRD-PARTY-NOTICES.txt)
elseif(CMAKE_SYSTEM_NAME STREQUAL "WASI")
  # The modules, the program's and the page's arithmetic's, take in
  # wasi-libc and members of compiler-rt's builtins; nothing of libc++ or
  # libc++abi.
  arithdemo_write_notices(${doc_dir}/THIRD-PARTY-NOTICES.txt
    "the web (WebAssembly with WASI)" LICENSE.txt
    libc.a "wasi-libc, the C library for WASI, and its start-up code: crt1-command.o for the program, crt1-reactor.o for the page's arithmetic"
    - "compiler-rt's builtins, the compiler's runtime library")
elseif(ARITHDEMO_DEBIAN_PACKAGE)
  # The Debian changelog entry is this version's entry in CHANGELOG.md, or,
  # for a version not yet released, the entries under [Unreleased], marked
  # as Debian marks an entry not yet uploaded.
  if(ARITHDEMO_RELEASED)
    set(distribution unstable)
  else()
    set(distribution UNRELEASED)
  endif()
  set(changes "${ARITHDEMO_RELEASE_CHANGES}")
  string(REGEX REPLACE "(^|\n)### [^\n]*" "" changes "${changes}")
  string(REGEX REPLACE "(^|\n)- " "\\1  * " changes "${changes}")
  string(REGEX REPLACE "\n  ([^ *])" "\n    \\1" changes "${changes}")
  string(REGEX REPLACE "\n\n+" "\n" changes "${changes}")
  string(STRIP "${changes}" changes)
  execute_process(COMMAND date -u -R -d ${ARITHDEMO_RELEASE_DATE}
    OUTPUT_VARIABLE release_time OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT release_time)
    message(FATAL_ERROR "date cannot read the release date "
      "${ARITHDEMO_RELEASE_DATE} of CHANGELOG.md")
  endif()
  file(WRITE ${doc_dir}/changelog
    "arithdemo (${PROJECT_VERSION}) ${distribution}; urgency=medium\n\n"
    "  ${changes}\n\n -- ${ARITHDEMO_MAINTAINER}  ${release_time}\n")
  gzip_for_debian(${doc_dir}/changelog ${doc_dir}/changelog.gz)

  # The MIT licence, in Debian's machine-readable form (where it is Expat).
  # The program links only libc.so dynamically; what the link copies in
  # (glibc's and GCC's start-up files) is under licence exceptions that ask
  # for no notice, as for every Debian package.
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
  foreach(code IN LISTS ARITHDEMO_MANUAL_LANGUAGES)
    file(MAKE_DIRECTORY ${doc_dir}/man/${code})
    gzip_for_debian(${PROJECT_BINARY_DIR}/man/${code}/arithdemo.1
      ${doc_dir}/man/${code}/arithdemo.1.gz)
  endforeach()
  # The explanation, registered with doc-base, so that documentation
  # browsers list it, as Debian's policy asks of HTML documentation.
  arithdemo_standalone_why(${doc_dir}/why.html)
  set(why ${CMAKE_INSTALL_FULL_DOCDIR}/why.html)
  file(WRITE ${doc_dir}/doc-base
    "Document: arithdemo\n"
    "Title: Why arithdemo prints what it prints\n"
    "Author: ${CPACK_PACKAGE_VENDOR}\n"
    "Abstract: The explanation of the results of arithdemo, ${PROJECT_DESCRIPTION}.\n"
    "Section: Education\n\n"
    "Format: HTML\nIndex: ${why}\nFiles: ${why}\n")
elseif(ARITHDEMO_WHY_HTML)
  # A distribution's package: the explanation that the manual page names,
  # installed beside the distribution's own documentation files.
  file(MAKE_DIRECTORY ${doc_dir})
  arithdemo_standalone_why(${doc_dir}/why.html)
endif()

set(CPACK_PACKAGE_NAME arithdemo)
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
