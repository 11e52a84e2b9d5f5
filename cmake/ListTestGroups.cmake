# cmake -D PROGRAM=... -D OUTPUT=... -D GROUP_SIZE=... -D GROUP_TIMEOUT=... -D RUNNER=...
#       -D LABEL=... -D WORKING_DIRECTORY=... -D ENVIRONMENT=... [-D RESOURCE_LOCK=...]
#       -P ListTestGroups.cmake
#
# Lists a GoogleTest program's cases and writes the CTest file that runs them
# in groups (see TestGroups.cmake). Its first line, "# cases: N", is what
# scripts/test adds up for its closing line.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${errors}")
endif()

# Parameterised cases carry a comment ("  # GetParam() = ..."); its text may
# hold brackets or semicolons, which CMake's lists do not survive.
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(body "")
set(cases 0)
set(group "")
set(in_group 0)
set(part 0)

# Writes the group collected so far as one CTest test.
macro(write_group)
  if(in_group GREATER 0)
    if(NOT suite_is_split)
      set(name "${suite}")
      set(filter "${suite}.*")
    else()
      math(EXPR part "${part} + 1")
      set(name "${suite}#${part}")
      set(filter "${group}")
    endif()
    # The runner's own limit comes first, so that it prints the stuck
    # program's stacks; CTest's lies above it by the time that takes.
    string(APPEND body "add_test([==[${name}]==] \"${RUNNER}\" ${GROUP_TIMEOUT} ${in_group} \"${PROGRAM}\" [==[${filter}]==])\n")
    math(EXPR timeout "${GROUP_TIMEOUT} + 150")
    string(APPEND body "set_tests_properties([==[${name}]==] PROPERTIES"
      " TIMEOUT ${timeout}"
      " WORKING_DIRECTORY \"${WORKING_DIRECTORY}\""
      " LABELS \"${LABEL}\" ENVIRONMENT \"${ENVIRONMENT}\"")
    if(RESOURCE_LOCK)
      string(APPEND body " RESOURCE_LOCK \"${RESOURCE_LOCK}\"")
    endif()
    string(APPEND body ")\n")
    set(group "")
    set(in_group 0)
  endif()
endmacro()

# Reads the listing line in `line`: a suite ("Suite.") sets new_suite and
# next_suite, a case of the current suite ("  Case") sets test_case.
# GoogleTest lists disabled suites and cases but does not run them, so they
# are read as nothing: neither run nor counted.
macro(read_line)
  set(new_suite FALSE)
  set(test_case "")
  # A failed MATCHES clears CMAKE_MATCH_1, so the name is kept first.
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
    set(new_suite TRUE)
    set(next_suite "${CMAKE_MATCH_1}")
    if(next_suite MATCHES "^DISABLED_")
      set(next_suite "")
    endif()
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)$" AND NOT suite STREQUAL "")
    set(test_case "${CMAKE_MATCH_1}")
    if(test_case MATCHES "^DISABLED_")
      set(test_case "")
    endif()
  endif()
endmacro()

# First pass: how many cases each suite has, so that a suite that fits one
# group is run as "Suite.*" under its own name.
set(suite "")
foreach(line IN LISTS lines)
  read_line()
  if(new_suite)
    set(suite "${next_suite}")
    if(NOT suite STREQUAL "")
      set(count_${suite} 0)
    endif()
  elseif(NOT test_case STREQUAL "")
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()

set(suite "")
foreach(line IN LISTS lines)
  read_line()
  if(new_suite)
    write_group()
    set(suite "${next_suite}")
    set(part 0)
    set(suite_is_split FALSE)
    if(count_${suite} GREATER GROUP_SIZE)
      set(suite_is_split TRUE)
    endif()
  elseif(NOT test_case STREQUAL "")
    if(in_group EQUAL GROUP_SIZE)
      write_group()
    endif()
    if(in_group GREATER 0)
      string(APPEND group ":")
    endif()
    string(APPEND group "${suite}.${test_case}")
    math(EXPR in_group "${in_group} + 1")
    math(EXPR cases "${cases} + 1")
  endif()
endforeach()
write_group()

if(cases EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} lists no test cases")
endif()
file(WRITE "${OUTPUT}" "# cases: ${cases}\n${body}")
