#pragma once
// A log line that a peer could otherwise make us repeat thousands of times a
// second: at most one per interval on the program clock, the next one
// saying how many were held back meanwhile. One thread (its world's worker).
#include <cstdint>
#include <string>

#include "framework/sockets/LineRateLimit.h"

namespace grelk {

class RateLimitedLog {
 public:
  enum class Level { Debug, Warn };
  explicit RateLimitedLog(double intervalSeconds, Level level = Level::Warn)
      : m_Limit(1, intervalSeconds), m_Level(level) {}
  // One more occurrence: the level's prefix and the text, unless a line
  // went out less than the interval ago.
  void write(const std::string& text);
  std::uint64_t getCount() const { return m_Count; }

 private:
  framework::network::LineRateLimit m_Limit;
  Level m_Level;
  std::uint64_t m_Count = 0;
};

}  // namespace grelk
