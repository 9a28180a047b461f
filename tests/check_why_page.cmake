# The packages' explanation, made as they make it, must open with nothing
# beside it: every link an anchor it holds, every figure inside it. A link
# that the web page can follow (to its terminal, say) would be dead here.
# -DPYTHON=... -DSOURCE_DIR=... -DPAGE=...
get_filename_component(dir "${PAGE}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
execute_process(
  COMMAND "${PYTHON}" "${SOURCE_DIR}/web/make-page" --why "${PAGE}"
    --version 0.0.0 --description "a description"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "web/make-page --why failed: ${rc}")
endif()
execute_process(
  COMMAND "${PYTHON}" "${SOURCE_DIR}/tools/check-references" "${PAGE}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "why.html refers to what it does not hold")
endif()
