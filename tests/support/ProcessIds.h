#pragma once
// Process ids for tests of what writers leave behind.
#include <fstream>

namespace testsupport {

// An id no process has or can have: one past the system's highest, so a
// file named after it was left by a writer that is not running.
inline long processIdOfNoProcess() {
  long highest = 4194304;  // the kernel's own limit when the file cannot be read
  std::ifstream("/proc/sys/kernel/pid_max") >> highest;
  return highest + 1;
}

}  // namespace testsupport
