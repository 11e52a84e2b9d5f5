# One precompiled header for the engine, the game, the tests and the
# benchmarks: the standard library and the Boost parts that nearly every file
# reaches through the framework's headers. Half of a file's compile time was
# spent parsing them again. The targets reuse the header compiled once for
# `tarvok_pch` (all of a build's targets share its compile flags), and the
# tests reuse one that adds GoogleTest.
set(TARVOK_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <filesystem>
  <functional> <future> <list> <map> <memory> <mutex> <set> <shared_mutex>
  <sstream> <string> <thread> <utility> <vector>
  <boost/asio/io_context.hpp> <boost/bind/bind.hpp> <boost/function.hpp>
  <boost/signals2/connection.hpp>)

add_library(tarvok_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/empty.cpp)
target_link_libraries(tarvok_pch PRIVATE tarvok_boost tarvok_sanitize tarvok_warnings)
target_precompile_headers(tarvok_pch PRIVATE ${TARVOK_PCH_HEADERS})

add_library(tarvok_test_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/empty.cpp)
target_link_libraries(tarvok_test_pch PRIVATE tarvok_boost tarvok_sanitize tarvok_warnings
                      tarvok_test_code GTest::gtest GTest::gmock)
target_precompile_headers(tarvok_test_pch PRIVATE ${TARVOK_PCH_HEADERS} <gtest/gtest.h>)

# tarvok_use_pch(TARGET [TEST]): the target's files start from the shared
# header. Test code takes the test code's compile flags with the tests'
# header, which was compiled with them (cmake/Sanitizers.cmake).
function(tarvok_use_pch target)
  if(ARGN STREQUAL "TEST")
    target_precompile_headers(${target} REUSE_FROM tarvok_test_pch)
    target_link_libraries(${target} PRIVATE tarvok_test_code)
  else()
    target_precompile_headers(${target} REUSE_FROM tarvok_pch)
  endif()
endfunction()
