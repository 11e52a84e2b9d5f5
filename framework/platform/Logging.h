#pragma once
// Process-wide logging: four levels, a threshold that admits every level by
// default, and lines "hh:mm:ss [level] text" appended to "grelk.log".
#include <sstream>
#include <string>

#include "framework/platform/Logger.h"

namespace framework {

enum LogLevelValue : unsigned {
  LogDebug = 1000,
  LogInfo = 2000,
  LogWarn = 3000,
  LogError = 4000,
};

// Opens the log file (default "grelk.log", appended across runs).
void initLogging(const std::string& fileName = "grelk.log");
unsigned& logLevel();
platform::Logger& logger();

}  // namespace framework

// Nothing is formatted unless the threshold admits the level.
#define GRELK_LOG_AT(level, tag, parts)                        \
  do {                                                         \
    if (::framework::logLevel() <= (level)) {                  \
      std::ostringstream grelk_log_stream_;                    \
      grelk_log_stream_ << tag << parts;                       \
      ::framework::logger().write(grelk_log_stream_.str());    \
    }                                                          \
  } while (0)

#define GRELK_DEBUG(parts) GRELK_LOG_AT(::framework::LogDebug, "[debug] ", parts)
#define GRELK_INFO(parts) GRELK_LOG_AT(::framework::LogInfo, "[info ] ", parts)
#define GRELK_WARN(parts) GRELK_LOG_AT(::framework::LogWarn, "[warn ] ", parts)
#define GRELK_ERROR(parts) GRELK_LOG_AT(::framework::LogError, "[error] ", parts)
