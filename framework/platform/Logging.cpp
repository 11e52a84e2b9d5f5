/*
 * Keeps the threshold and the logger as function-local statics, built on first use, so static
 * constructors can log.
 */
#include "framework/platform/Logging.h"

namespace framework {

unsigned& logLevel() {
  static unsigned threshold = 0;
  return threshold;
}

platform::Logger& logger() {
  static platform::Logger instance;
  return instance;
}

void initLogging(const std::string& fileName) { logger().openFile(fileName); }

}  // namespace framework
