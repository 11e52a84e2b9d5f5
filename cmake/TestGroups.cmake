# tarvok_add_test_groups(TARGET LABEL label WORKING_DIRECTORY dir ENVIRONMENT env
#                        [RESOURCE_LOCK lock] [GROUP_SIZE n] [TIMEOUT seconds])
#
# CTest runs a test program's cases in groups: the cases of one test suite,
# at most TARVOK_TEST_GROUP_SIZE of them, in one process (one CTest test
# per group). Starting a test program costs about half a second under
# AddressSanitizer and a seventh under ThreadSanitizer, more than most cases
# take, so one process per case spent most of the sanitizer runs starting
# processes. The groups stay small so that ctest -j still spreads the work
# over every core and a slow suite does not become one long tail.
#
# After the program is linked, its cases are listed (cmake/ListTestGroups.cmake)
# into <TARGET>_groups.cmake, which CTest reads. Each group runs through
# tests/support/run-test-group, which fails a group that exits cleanly without
# having run every one of its cases.
set(TARVOK_TEST_GROUP_SIZE 8 CACHE STRING "Most test cases CTest runs in one process")
# A group still running after this many seconds is stuck: its runner prints
# every thread's stack and kills it. The slowest groups take about a minute
# on a busy two-core machine and a few times that under the sanitizers.
if(TARVOK_SANITIZE STREQUAL "")
  set(default_group_timeout 240)
else()
  set(default_group_timeout 480)
endif()
set(TARVOK_TEST_GROUP_TIMEOUT ${default_group_timeout} CACHE STRING "Seconds a group of test cases may take")
set(TARVOK_LIST_TEST_GROUPS ${CMAKE_CURRENT_LIST_DIR}/ListTestGroups.cmake)
set(TARVOK_RUN_TEST_GROUP ${PROJECT_SOURCE_DIR}/tests/support/run-test-group)

function(tarvok_add_test_groups target)
  cmake_parse_arguments(G "" "LABEL;WORKING_DIRECTORY;ENVIRONMENT;RESOURCE_LOCK;GROUP_SIZE;TIMEOUT" "" ${ARGN})
  if(NOT G_GROUP_SIZE)
    set(G_GROUP_SIZE ${TARVOK_TEST_GROUP_SIZE})
  endif()
  if(NOT G_TIMEOUT)
    set(G_TIMEOUT ${TARVOK_TEST_GROUP_TIMEOUT})
  endif()
  set(groups_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D PROGRAM=$<TARGET_FILE:${target}>
      -D OUTPUT=${groups_file}
      -D GROUP_SIZE=${G_GROUP_SIZE}
      -D GROUP_TIMEOUT=${G_TIMEOUT}
      -D RUNNER=${TARVOK_RUN_TEST_GROUP}
      -D LABEL=${G_LABEL}
      -D WORKING_DIRECTORY=${G_WORKING_DIRECTORY}
      -D ENVIRONMENT=${G_ENVIRONMENT}
      -D RESOURCE_LOCK=${G_RESOURCE_LOCK}
      -P ${TARVOK_LIST_TEST_GROUPS}
    BYPRODUCTS ${groups_file}
    VERBATIM)
  # A program that has not been built yet shows as one failing test instead
  # of silently running nothing.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${groups_file}\")\n"
    "  include(\"${groups_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
