# Debian's build flags, with all hardening on, as dpkg-buildflags gives them
# for DEB_HOST_ARCH (by default this machine's architecture). As the debian
# preset's tool-chain file, they become the build's flags; run as a script,
#   cmake [-DDEB_HOST_ARCH=armhf] -P cmake/debian-flags.cmake
# prints them, the compiler's on one line and the linker's on the next.
set(ENV{DEB_BUILD_MAINT_OPTIONS} hardening=+all)
if(DEFINED DEB_HOST_ARCH)
  set(ENV{DEB_HOST_ARCH} ${DEB_HOST_ARCH})
endif()
# dpkg-buildflags maps the directory it runs in out of debugging information.
if(CMAKE_SOURCE_DIR)
  set(mapped_dir ${CMAKE_SOURCE_DIR})
else()
  set(mapped_dir ${CMAKE_CURRENT_LIST_DIR}/..)
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND dpkg-buildflags --get ${kind}
    WORKING_DIRECTORY ${mapped_dir}
    OUTPUT_VARIABLE ${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed: install the "
      "Debian package dpkg-dev")
  endif()
endforeach()

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${CPPFLAGS} ${CXXFLAGS}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${LDFLAGS}")
else()
  set(CMAKE_CXX_FLAGS_INIT "${CPPFLAGS} ${CXXFLAGS}")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "${LDFLAGS}")
endif()
