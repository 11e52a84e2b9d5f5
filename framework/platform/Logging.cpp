#include "framework/platform/Logging.h"

#include <cstring>
#include <filesystem>

#include "framework/platform/TerminalNotice.h"

namespace framework {

unsigned& logLevel() {
  static unsigned threshold = 0;
  return threshold;
}

platform::Logger& logger() {
  static platform::Logger instance;
  return instance;
}

void initLogging(const std::string& fileName) {
  if (logger().openFile(fileName)) return;
  // Nothing the game logs will reach the user: say it where it is seen.
  const std::string name = std::filesystem::path(fileName).filename().string();
  platform::tellTerminalOnce("log", "cannot write the log \"" + name + "\" in the folder " +
                                        platform::absoluteFolderOf(fileName) + ": " +
                                        std::strerror(logger().openError()) + "; nothing is logged");
}

}  // namespace framework
