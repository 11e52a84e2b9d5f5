add_library(tarvok_sanitize INTERFACE)
# Sanitizer builds exist to run the tests: -O1 and line tables only (enough
# for the sanitizers' stack traces) compile in half the time of -O2 -g.
# The normal build keeps -O2 with line tables too: stack traces, profiles and
# breakpoints by line still work, and a unit compiles in two thirds of the
# time of full debug info (a third of the object size). Configure with
# -DTARVOK_FULL_DEBUG_INFO=ON to see local variables in a debugger.
option(TARVOK_FULL_DEBUG_INFO "RelWithDebInfo with full debug info (-g) instead of line tables" OFF)
if(NOT TARVOK_SANITIZE STREQUAL "")
  foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  endforeach()
elseif(NOT TARVOK_FULL_DEBUG_INFO)
  foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
  endforeach()
endif()
# Test code (the test programs, their support library and their precompiled
# header) compiles at -O1 in every RelWithDebInfo build: the tests make up
# most of a build, and -O1 takes a quarter off each of their units against
# -O2. The code under test keeps its build's level, -O2 in the normal build.
add_library(tarvok_test_code INTERFACE)
target_compile_options(tarvok_test_code INTERFACE $<$<CONFIG:RelWithDebInfo>:-O1>)
if(TARVOK_SANITIZE STREQUAL "thread")
  # -Wno-tsan: the standard library's atomic fences are reported as
  # unsupported in every file that includes them; nothing of ours uses fences.
  target_compile_options(tarvok_sanitize INTERFACE -fsanitize=thread -fno-omit-frame-pointer
                         -Wno-tsan)
  target_link_options(tarvok_sanitize INTERFACE -fsanitize=thread)
elseif(TARVOK_SANITIZE STREQUAL "address")
  target_compile_options(tarvok_sanitize INTERFACE -fsanitize=address,undefined
                         -fno-sanitize-recover=undefined -fno-omit-frame-pointer
                         # GCC's flow analysis under ASan flags Boost.Signals2's
                         # optional group keys falsely.
                         -Wno-maybe-uninitialized)
  target_link_options(tarvok_sanitize INTERFACE -fsanitize=address,undefined)
elseif(NOT TARVOK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TARVOK_SANITIZE must be empty, thread or address")
endif()
