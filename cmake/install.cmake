# Where everything a user gets is installed: into a prefix, a Windows zip,
# the Debian package or the web zip. The files that only the packages hold
# (README.txt, the Debian changelog, ...) are made in packaging.cmake.
include(GNUInstallDirs)
if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
  # The web zip is the page's folder, with the licences beside the page.
  # The licence as LICENSE.txt, as in the Windows zips: Windows opens a file
  # without an extension with nothing, only a choice of programs.
  install(DIRECTORY ${ARITHDEMO_PAGE}/ DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  install(FILES ${ARITHDEMO_DOC_DIR}/THIRD-PARTY-NOTICES.txt DESTINATION .)
elseif(WIN32)
  # The zip unpacks to the program beside its README, the explanation of
  # its results, and the licences.
  install(TARGETS arithdemo RUNTIME DESTINATION .)
  install(FILES ${ARITHDEMO_README_FILES} ${ARITHDEMO_DOC_DIR}/why.html
    ${ARITHDEMO_DOC_DIR}/LICENSE.txt ${ARITHDEMO_DOC_DIR}/THIRD-PARTY-NOTICES.txt
    DESTINATION .)
elseif(ARITHDEMO_DEBIAN_PACKAGE)
  install(TARGETS arithdemo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # CPack's strip leaves the compilers' .comment (and any .note) section,
  # which nothing reads at run time; a stripped program takes them out as
  # debhelper's dh_strip does, so that lintian finds nothing.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:arithdemo>\"
      RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR \"strip --remove-section failed: \${rc}\")
    endif()
  endif()")
  install(FILES ${ARITHDEMO_DOC_DIR}/arithdemo.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # The manual page in other languages where Debian keeps them:
  # /usr/share/man/LANG/man1 (cmake/translations.cmake).
  foreach(code IN LISTS ARITHDEMO_MANUAL_LANGUAGES)
    install(FILES ${ARITHDEMO_DOC_DIR}/man/${code}/arithdemo.1.gz
      DESTINATION ${CMAKE_INSTALL_MANDIR}/${ARITHDEMO_MANUAL_DIR_${code}}/man1)
  endforeach()
  install(FILES ${ARITHDEMO_DOC_DIR}/copyright ${ARITHDEMO_DOC_DIR}/changelog.gz
    ${ARITHDEMO_DOC_DIR}/why.html
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${ARITHDEMO_DOC_DIR}/doc-base
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc-base RENAME arithdemo)
else()
  install(TARGETS arithdemo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/arithdemo.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  foreach(code IN LISTS ARITHDEMO_MANUAL_LANGUAGES)
    install(FILES ${PROJECT_BINARY_DIR}/man/${code}/arithdemo.1
      DESTINATION ${CMAKE_INSTALL_MANDIR}/${ARITHDEMO_MANUAL_DIR_${code}}/man1)
  endforeach()
  if(ARITHDEMO_WHY_HTML)
    install(FILES ${ARITHDEMO_DOC_DIR}/why.html DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endif()
