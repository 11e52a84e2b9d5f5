#pragma once
// A warning that a peer could otherwise repeat thousands of times a second:
// the first one is written at once, later ones at most once per interval on
// the program clock, with the number that came meanwhile.
#include <cstdint>
#include <string>

namespace grelk {

class RateLimitedLog {
 public:
  enum class Level { Debug, Warn };
  explicit RateLimitedLog(double intervalSeconds, Level level = Level::Warn)
      : m_Interval(intervalSeconds), m_Level(level) {}
  // One more occurrence; writes the level's prefix + text (+ how many came
  // since the last line) when the interval has passed.
  void write(const std::string& text);
  std::uint64_t getCount() const { return m_Count; }

 private:
  double m_Interval;
  Level m_Level;
  double m_LastWritten = 0.0;
  bool m_Written = false;
  std::uint64_t m_Count = 0;
  std::uint64_t m_Unwritten = 0;
};

}  // namespace grelk
