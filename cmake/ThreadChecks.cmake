# Thread checks (framework/ThreadCheck.h): a method bound to one thread that
# is called on another logs an error line and aborts. On by default in the
# builds the tests run in (Debug, RelWithDebInfo), off for Release. The
# choice is cached at the first configure; set TARVOK_THREAD_CHECKS to change
# it later. Defined for every target alike, so the precompiled header stays
# shared.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
  set(tarvok_thread_checks_default OFF)
else()
  set(tarvok_thread_checks_default ON)
endif()
option(TARVOK_THREAD_CHECKS "Check that thread-bound methods run on their thread (abort otherwise)"
       ${tarvok_thread_checks_default})
if(TARVOK_THREAD_CHECKS)
  add_compile_definitions(TARVOK_THREAD_CHECKS=1)
else()
  add_compile_definitions(TARVOK_THREAD_CHECKS=0)
endif()
