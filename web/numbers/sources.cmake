# The page's arithmetic, a file a layer (each states its invariants at its
# top), for its two builds: the module the page loads (web/CMakeLists.txt)
# and the native driver of its tests (tests/CMakeLists.txt).
set(ARITHDEMO_NUMBERS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/integer.hpp ${CMAKE_CURRENT_LIST_DIR}/integer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binary.hpp ${CMAKE_CURRENT_LIST_DIR}/binary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decimal.hpp ${CMAKE_CURRENT_LIST_DIR}/decimal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json.hpp ${CMAKE_CURRENT_LIST_DIR}/json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../numbers.hpp ${CMAKE_CURRENT_LIST_DIR}/../numbers.cpp)
