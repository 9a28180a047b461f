# The manual page and the Windows README in the languages of po/: po4a
# translates docs/arithdemo.1.in, docs/windows-readme.txt and the
# description from the PO files, and CMake then fills in their @VARIABLES@
# as it does the English ones'. It runs as the English page is made, when
# CMake configures; cmake --build configures again when a PO file or one of
# the documents has changed. A language's document is made once anything in
# it is translated, and whatever lags stays in English (po/po4a.cfg), so
# that a lagging or missing translation never breaks the build; without
# po4a, the build makes them in English alone and says so.
#
# It sets, for cmake/install.cmake and cmake/packaging.cmake:
#   ARITHDEMO_MANUAL_LANGUAGES  the gettext codes of the manual pages made,
#                               each at man/CODE/arithdemo.1 in the build
#   ARITHDEMO_MANUAL_DIR_<code> its folder under the manual's directory
#   ARITHDEMO_README_LANGUAGES  the codes whose Windows README is made
# and arithdemo_windows_readmes(), which writes the READMEs.

set(ARITHDEMO_MANUAL_LANGUAGES)
set(ARITHDEMO_README_LANGUAGES)
if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
  return()  # the page's build: no manual page, no README
endif()

# The Windows zips' README.txt and, beside it, README.TAG.txt in each
# language that has one (TAG as po/languages.json gives it), each naming the
# others in its list of files. Text for Notepad: CR LF, and the translations
# in UTF-8 with a byte order mark, which every Notepad reads as UTF-8 (one
# before Windows 10's of 2019 reads a file without it as the ANSI code page).
# arithdemo_windows_readmes(DIRECTORY BITS CPU OUTPUT FILES_VARIABLE)
function(arithdemo_windows_readmes dir bits cpu output files_variable)
  set(ARITHDEMO_BITS ${bits})
  set(ARITHDEMO_CPU ${cpu})
  set(ARITHDEMO_OUTPUT "${output}")
  # The names line up with the widest of the list, THIRD-PARTY-NOTICES.txt.
  set(names README.txt)
  set(titles "${ARITHDEMO_SOURCE_NAME}")
  foreach(code IN LISTS ARITHDEMO_README_LANGUAGES)
    list(APPEND names README.${ARITHDEMO_LANGUAGE_tag_${code}}.txt)
    list(APPEND titles "${ARITHDEMO_LANGUAGE_name_${code}}")
  endforeach()
  string(ASCII 239 187 191 bom)
  set(files)
  foreach(code "" ${ARITHDEMO_README_LANGUAGES})
    if(code)
      set(template ${po4a_out}/readme/${code}/windows-readme.txt)
      set(name README.${ARITHDEMO_LANGUAGE_tag_${code}}.txt)
      set(PROJECT_DESCRIPTION "${ARITHDEMO_DESCRIPTION_${code}}")
      set(start "${bom}")
    else()
      set(template ${PROJECT_SOURCE_DIR}/docs/windows-readme.txt)
      set(name README.txt)
      set(start "")
    endif()
    string(LENGTH "${name}" length)
    math(EXPR pad "23 - ${length}")
    string(REPEAT " " ${pad} spaces)
    set(ARITHDEMO_README "${name}${spaces}")
    set(others)
    foreach(other title IN ZIP_LISTS names titles)
      if(NOT other STREQUAL name)
        string(LENGTH "${other}" length)
        math(EXPR pad "25 - ${length}")
        string(REPEAT " " ${pad} spaces)
        list(APPEND others "  ${other}${spaces}${title}")
      endif()
    endforeach()
    file(READ ${template} text)
    if(others)
      list(JOIN others "\n" ARITHDEMO_READMES)
    else()
      string(REPLACE "\n@ARITHDEMO_READMES@" "" text "${text}")
    endif()
    string(CONFIGURE "${text}" text @ONLY)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${dir}/${name} "${start}${text}")
    list(APPEND files ${dir}/${name})
  endforeach()
  set(${files_variable} ${files} PARENT_SCOPE)
endfunction()

set(po_dir ${PROJECT_SOURCE_DIR}/po)
file(READ ${po_dir}/languages.json languages_json)
string(JSON count LENGTH "${languages_json}" languages)
math(EXPR last "${count} - 1")
set(ARITHDEMO_LANGUAGES)
foreach(i RANGE ${last})
  string(JSON code GET "${languages_json}" languages ${i} code)
  foreach(key tag name man)
    string(JSON value GET "${languages_json}" languages ${i} ${key})
    set(ARITHDEMO_LANGUAGE_${key}_${code} "${value}")
  endforeach()
  set(ARITHDEMO_MANUAL_DIR_${code} "${ARITHDEMO_LANGUAGE_man_${code}}")
  list(APPEND ARITHDEMO_LANGUAGES ${code})
endforeach()
string(JSON ARITHDEMO_SOURCE_NAME GET "${languages_json}" source name)

# The catalogues that po4a reads (po/po4a.cfg), and what they translate.
set(po4a_catalogues man readme project)
file(GLOB po_files ${po_dir}/*/*.po)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${po_dir}/languages.json ${po_dir}/po4a.cfg ${po_files}
  ${PROJECT_SOURCE_DIR}/docs/arithdemo.1.in
  ${PROJECT_SOURCE_DIR}/docs/windows-readme.txt)

# A release carries every language's manual page and README: its presets
# set this, and then a build that would make them in English alone stops.
option(ARITHDEMO_REQUIRE_TRANSLATIONS
  "stop where po4a or a language's PO file is missing (the release presets)"
  OFF)
find_program(PO4A_EXECUTABLE po4a)
set(po4a_out ${PROJECT_BINARY_DIR}/po4a)
if(NOT PO4A_EXECUTABLE)
  if(ARITHDEMO_REQUIRE_TRANSLATIONS)
    message(FATAL_ERROR "po4a not found: the manual page and the Windows "
      "README would be made in English alone. Install the Debian package "
      "po4a.")
  endif()
  message(STATUS "Translations: po4a not found, so the manual page and the "
    "Windows README are made in English alone (install the Debian package "
    "po4a for the languages of po/)")
  return()
endif()

# A language without its PO file in one of the catalogues (tools/po update
# makes them) is left out, not a reason to stop.
set(codes)
set(skipped)
foreach(code IN LISTS ARITHDEMO_LANGUAGES)
  set(complete ON)
  foreach(catalogue IN LISTS po4a_catalogues)
    if(NOT EXISTS ${po_dir}/${catalogue}/${code}.po)
      set(complete OFF)
    endif()
  endforeach()
  if(complete)
    list(APPEND codes ${code})
  else()
    list(APPEND skipped ${code})
  endif()
endforeach()
if(skipped)
  if(ARITHDEMO_REQUIRE_TRANSLATIONS)
    set(level FATAL_ERROR)
  else()
    set(level STATUS)
  endif()
  message(${level} "Translations: left out for want of their PO files "
    "(tools/po update makes them): ${skipped}")
endif()

# po4a reads the source tree and writes only into the build's po4a/; it
# finds the description, which po/po4a.cfg names description.txt, there.
file(REMOVE_RECURSE ${po4a_out})
file(WRITE ${po4a_out}/description.txt "${PROJECT_DESCRIPTION}\n")
list(JOIN codes " " langs)
execute_process(
  COMMAND ${PO4A_EXECUTABLE} --no-update --force --destdir ${po4a_out}
    --variable "langs=${langs}" po/po4a.cfg
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "po4a could not read the translations of po/ "
    "(tools/po check says where):\n${log}")
endif()

foreach(code IN LISTS codes)
  # The description in this language where it is translated, else English.
  set(ARITHDEMO_DESCRIPTION_${code} "${PROJECT_DESCRIPTION}")
  if(EXISTS ${po4a_out}/project/${code}/description.txt)
    file(READ ${po4a_out}/project/${code}/description.txt description)
    string(STRIP "${description}" ARITHDEMO_DESCRIPTION_${code})
  endif()
  if(EXISTS ${po4a_out}/man/${code}/arithdemo.1.in)
    list(APPEND ARITHDEMO_MANUAL_LANGUAGES ${code})
  endif()
  if(EXISTS ${po4a_out}/readme/${code}/windows-readme.txt)
    list(APPEND ARITHDEMO_README_LANGUAGES ${code})
  endif()
endforeach()

# How a translated manual page is set. man-db has groff set every page
# alike (groff -mandoc, no macros of the page's language), which would
# hyphenate it by English patterns and, in Chinese and Japanese, find no
# place to break a line but the few spaces there are. So the page loads its
# language's macros where groff has them, for its hyphenation patterns and
# (Chinese, Japanese) its breaks between characters, and is hyphenated not
# at all where groff has none. A page in Chinese or Japanese, whose words
# have no spaces between them to stretch, is not justified, nor is one that
# is not hyphenated, whose long words would leave a narrow terminal's lines
# with wide gaps, or none to stretch at all. Its settings follow .TH, which
# a groff of 1.23 or later resets them at, and set the registers that its
# macros read again (HY, AD).
set(ARITHDEMO_GROFF_LANGUAGES de fr ja zh)  # those with a LANGUAGE.tmac
set(ARITHDEMO_UNHYPHENATED_LANGUAGES ja zh)
function(arithdemo_manual_settings code variable)
  string(REGEX REPLACE "_.*" "" language "${code}")
  set(settings)
  if(language IN_LIST ARITHDEMO_GROFF_LANGUAGES)
    string(APPEND settings ".mso ${language}.tmac\n")
  endif()
  if(NOT language IN_LIST ARITHDEMO_GROFF_LANGUAGES OR
     language IN_LIST ARITHDEMO_UNHYPHENATED_LANGUAGES)
    string(APPEND settings ".nr HY 0\n.nh\n.ds AD l\n.ad l\n")
  endif()
  set(${variable} "${settings}" PARENT_SCOPE)
endfunction()

# The manual pages, filled in as the English one is; the explanation is
# named by its file alone, since its English words are not the page's.
function(arithdemo_translated_manual_page code)
  set(PROJECT_DESCRIPTION "${ARITHDEMO_DESCRIPTION_${code}}")
  set(ARITHDEMO_WHY "\\fI${ARITHDEMO_WHY_SHOWN}\\fP")
  file(READ ${po4a_out}/man/${code}/arithdemo.1.in page)
  arithdemo_manual_settings(${code} settings)
  string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1${settings}" page "${page}")
  file(WRITE ${po4a_out}/man/${code}/arithdemo.1.set "${page}")
  configure_file(${po4a_out}/man/${code}/arithdemo.1.set
    ${PROJECT_BINARY_DIR}/man/${code}/arithdemo.1 @ONLY)
endfunction()
foreach(code IN LISTS ARITHDEMO_MANUAL_LANGUAGES)
  arithdemo_translated_manual_page(${code})
endforeach()

set(said)
foreach(what manual README)
  string(TOUPPER ${what} upper)
  set(made "${ARITHDEMO_${upper}_LANGUAGES}")
  if(NOT made)
    set(made "none yet")
  endif()
  string(REPLACE ";" ", " made "${made}")
  list(APPEND said "the ${what} in ${made}")
endforeach()
list(JOIN said "; " said)
message(STATUS "Translations (po4a): ${said} (tools/po status says what "
  "lags)")

