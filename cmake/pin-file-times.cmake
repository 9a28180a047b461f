# Run by CPack before it archives the staged files: gives every one the time
# that SOURCE_DATE_EPOCH names, so that the same source makes the same archive.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
  execute_process(
    COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH}
      "${CPACK_TEMPORARY_DIRECTORY}" ${staged}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not set the file times of the staged files")
  endif()
endif()
