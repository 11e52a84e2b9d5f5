#pragma once
// A log line that a peer could otherwise make us repeat thousands of times a
// second: at most a few per window of the program clock (one per interval
// by default), the next one shown saying how many were held back meanwhile.
// One thread (its world's worker).
#include <cstdint>
#include <string>

#include "framework/sockets/LineRateLimit.h"

namespace grelk {

class RateLimitedLog {
 public:
  enum class Level { Debug, Info, Warn };
  explicit RateLimitedLog(double intervalSeconds, Level level = Level::Warn)
      : RateLimitedLog(1, intervalSeconds, level) {}
  RateLimitedLog(unsigned linesPerWindow, double windowSeconds, Level level)
      : m_Limit(linesPerWindow, windowSeconds), m_Level(level) {}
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
