/*
 * Keeps the calling thread's role in a thread-local variable and translates between roles and
 * thread names by scanning kThreadRoles.
 */
#include "framework/ThreadRoles.h"

namespace framework {

namespace {
thread_local ThreadRole t_Role = ThreadRole::None;
}

std::string_view threadNameOf(ThreadRole role) {
  for (const ThreadRoleInfo& info : kThreadRoles) {
    if (info.role == role) return info.threadName;
  }
  // None has no row in the table, so it ends here.
  return {};
}

ThreadRole roleNamed(std::string_view threadName) {
  for (const ThreadRoleInfo& info : kThreadRoles) {
    if (info.threadName == threadName) return info.role;
  }
  return ThreadRole::None;
}

ThreadRole currentThreadRole() { return t_Role; }

void setCurrentThreadRole(ThreadRole role) { t_Role = role; }

}  // namespace framework
