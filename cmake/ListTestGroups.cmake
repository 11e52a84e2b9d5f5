# cmake -D PROGRAM=... -D OUTPUT=... -D GROUP_SIZE=... -D RUNNER=... -D LABEL=...
#       -D WORKING_DIRECTORY=... -D ENVIRONMENT=... [-D RESOURCE_LOCK=...] -P ListTestGroups.cmake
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
set(suite "")
set(group "")
set(in_group 0)
set(part 0)

# Writes the group collected so far as one CTest test.
macro(write_group)
  if(in_group GREATER 0)
    if(part EQUAL 0 AND NOT suite_is_split)
      set(name "${suite}")
      set(filter "${suite}.*")
    else()
      math(EXPR part "${part} + 1")
      set(name "${suite}#${part}")
      set(filter "${group}")
    endif()
    string(APPEND body "add_test([==[${name}]==] \"${RUNNER}\" ${in_group} \"${PROGRAM}\" [==[${filter}]==])\n")
    string(APPEND body "set_tests_properties([==[${name}]==] PROPERTIES"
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

# First pass: how many cases each suite has, so that a suite that fits one
# group is run as "Suite.*" under its own name.
set(current "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
    set(current "${CMAKE_MATCH_1}")
    set(count_${current} 0)
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)$" AND NOT current STREQUAL "")
    math(EXPR count_${current} "${count_${current}} + 1")
  endif()
endforeach()

foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
    write_group()
    set(suite "${CMAKE_MATCH_1}")
    set(part 0)
    set(suite_is_split FALSE)
    if(count_${suite} GREATER GROUP_SIZE)
      set(suite_is_split TRUE)
    endif()
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)$" AND NOT suite STREQUAL "")
    if(in_group EQUAL GROUP_SIZE)
      write_group()
    endif()
    if(in_group GREATER 0)
      string(APPEND group ":")
    endif()
    string(APPEND group "${suite}.${CMAKE_MATCH_1}")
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
