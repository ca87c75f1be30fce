# Each folder test/unit/<path> becomes the executable <name>_test, where <name> is the library of
# src/<path>. Each fixture test/support/<stem>.h, with its <stem>.cpp if there is one, becomes the
# library support_<stem>. Both link what their #include lines name, so that a test builds only the
# layers that it uses.

set(CORVANE_TEST_ROOT "${PROJECT_SOURCE_DIR}/test")
cmake_path(SET CORVANE_VECTORS_DIR NORMALIZE "${PROJECT_SOURCE_DIR}/../shared/vectors")

function(corvane_add_unit_tests)
  find_package(GTest CONFIG)
  if(NOT GTest_FOUND)
    return()
  endif()
  include(GoogleTest)
  _corvane_add_test_framework()

  file(GLOB_RECURSE fixtures CONFIGURE_DEPENDS RELATIVE "${CORVANE_TEST_ROOT}"
       "${CORVANE_TEST_ROOT}/support/*.h")
  foreach(header IN LISTS fixtures)
    _corvane_add_fixture("${header}")
  endforeach()

  file(GLOB_RECURSE folders CONFIGURE_DEPENDS RELATIVE "${CORVANE_TEST_ROOT}/unit"
       "${CORVANE_TEST_ROOT}/unit/*_test.cpp")
  list(TRANSFORM folders REPLACE "/[^/]+$" "")
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    _corvane_add_test("${folder}")
  endforeach()
endfunction()

# GoogleTest and the standard headers, precompiled once for all tests and fixtures.
function(_corvane_add_test_framework)
  file(CONFIGURE OUTPUT test_framework.cpp CONTENT "")
  add_library(test_framework STATIC "${PROJECT_BINARY_DIR}/test_framework.cpp")
  target_link_libraries(test_framework PUBLIC GTest::gmock GTest::gtest)
  # Optimising test bodies takes far longer than running them.
  target_compile_options(test_framework PUBLIC -O0 "$<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>")
  target_precompile_headers(test_framework PRIVATE
                            <algorithm> <array> <chrono> <deque> <expected> <functional> <map>
                            <memory> <optional> <random> <ranges> <set> <span> <string>
                            <unordered_map> <variant> <vector> <gmock/gmock.h> <gtest/gtest.h>)
endfunction()

function(_corvane_use_test_framework target)
  target_link_libraries(${target} PUBLIC test_framework)
  target_precompile_headers(${target} REUSE_FROM test_framework)
  # An executable's -fPIE would not match the precompiled header's -fPIC.
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${target} PRIVATE -fPIC)
endfunction()

function(_corvane_add_fixture header)
  string(REGEX REPLACE "\\.h$" "" stem "${header}")
  string(REPLACE "/" "_" name "${stem}")
  file(GLOB source CONFIGURE_DEPENDS "${CORVANE_TEST_ROOT}/${stem}.cpp")
  corvane_included_libraries(libraries "${CORVANE_TEST_ROOT}/${header}" ${source})
  list(REMOVE_ITEM libraries ${name})
  _corvane_static_library(${name} "${CORVANE_TEST_ROOT}" "${source}" "${libraries}")
  if(source)
    _corvane_use_test_framework(${name})
  endif()
endfunction()

function(_corvane_add_test folder)
  get_property(library GLOBAL PROPERTY "corvane_library_of_${folder}")
  if(library)
    set(name ${library}_test)
  else()
    string(REPLACE "/" "_" name "${folder}_test")
  endif()
  file(GLOB files CONFIGURE_DEPENDS
       "${CORVANE_TEST_ROOT}/unit/${folder}/*.cpp" "${CORVANE_TEST_ROOT}/unit/${folder}/*.h")
  corvane_included_libraries(libraries ${files})
  add_executable(${name} ${files})
  target_include_directories(${name} PRIVATE "${CORVANE_TEST_ROOT}" "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${library} ${libraries} GTest::gmock_main)
  _corvane_use_test_framework(${name})
  gtest_discover_tests(${name} TEST_PREFIX "${folder}/" DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# Sets <out> to the targets whose headers the given files include.
function(corvane_included_libraries out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
  set(libraries "")
  foreach(file IN LISTS ARGN)
    file(STRINGS "${file}" lines REGEX "^#include |CORVANE_VECTORS_DIR")
    foreach(line IN LISTS lines)
      if(line MATCHES "^#include \"(support/.+)\\.h\"")
        string(REPLACE "/" "_" fixture "${CMAKE_MATCH_1}")
        list(APPEND libraries ${fixture})
      elseif(line MATCHES "^#include \"(.+)/[^/]+\"")
        get_property(library GLOBAL PROPERTY "corvane_library_of_${CMAKE_MATCH_1}")
        list(APPEND libraries ${library})
      elseif(line MATCHES "^#include <(openssl|ngtcp2|sodium)[/.]")
        list(APPEND libraries ${CMAKE_MATCH_1})
      elseif(line MATCHES "CORVANE_VECTORS_DIR")
        # Only where it is used: an absolute path keeps checkouts from sharing cached objects.
        set_property(SOURCE "${file}" PROPERTY COMPILE_DEFINITIONS
                     "CORVANE_VECTORS_DIR=\"${CORVANE_VECTORS_DIR}\"")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  set(${out} "${libraries}" PARENT_SCOPE)
endfunction()
