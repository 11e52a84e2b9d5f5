/*
 * Keeps each thread's full name in a thread_local, empty until set.
 */
#include "framework/platform/ThreadName.h"

#include <pthread.h>

namespace framework::platform {
namespace {
thread_local std::string t_Name;
}

void setCurrentThreadName(const std::string& name) {
  t_Name = name;
  // pthread_setname_np refuses a longer name instead of cutting it.
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

const std::string& currentThreadName() { return t_Name; }
}  // namespace framework::platform
