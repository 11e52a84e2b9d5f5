#include "game/network/RateLimitedLog.h"

#include "framework/Clock.h"
#include "framework/platform/Logging.h"

namespace grelk {

void RateLimitedLog::write(const std::string& text) {
  ++m_Count;
  ++m_Unwritten;
  const double now = framework::getElapsedSeconds();
  if (m_Written && now - m_LastWritten < m_Interval) return;
  const std::string line =
      m_Unwritten == 1 ? text : text + " (" + std::to_string(m_Unwritten) + " times since the last such line)";
  if (m_Level == Level::Debug) {
    GRELK_DEBUG(line);
  } else {
    GRELK_WARN(line);
  }
  m_Written = true;
  m_LastWritten = now;
  m_Unwritten = 0;
}

}  // namespace grelk
