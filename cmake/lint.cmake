# Included after project() by the lint preset (CMAKE_PROJECT_INCLUDE), which
# runs clang-tidy and cppcheck on every file that is compiled. clang-tidy
# reads the language level from the compile command; cppcheck is given only
# the defines and include directories, so once every target exists, each
# target's cppcheck is told its own: the program is checked as C++11, the
# level the README promises, and the tests as the C++17 they need.
function(arithdemo_cppcheck_levels directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(command ${target} CXX_CPPCHECK)
    if(NOT command)
      continue()
    endif()
    get_target_property(level ${target} CXX_STANDARD)
    if(NOT level)
      set(level 0)
    endif()
    get_target_property(features ${target} COMPILE_FEATURES)
    foreach(feature IN LISTS features)
      if(feature MATCHES "^cxx_std_([0-9]+)$" AND CMAKE_MATCH_1 GREATER level)
        set(level ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(level)
      set_target_properties(${target} PROPERTIES
        CXX_CPPCHECK "${command};--std=c++${level}")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    arithdemo_cppcheck_levels(${subdirectory})
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
  CALL arithdemo_cppcheck_levels ${CMAKE_SOURCE_DIR})
