/*
 * Counts every occurrence but logs only what the limit allows; with 3 held back, the next line
 * ends in "(3 more such lines held back)".
 */
#include "game/network/RateLimitedLog.h"

#include "framework/platform/Logging.h"

namespace grelk {

void RateLimitedLog::write(const std::string& text) {
  ++m_Count;
  std::uint64_t heldBack = 0;
  if (!m_Limit.allow(heldBack)) return;
  const std::string line =
      heldBack == 0 ? text : text + " (" + std::to_string(heldBack) + " more such lines held back)";
  if (m_Level == Level::Debug) {
    GRELK_DEBUG(line);
  } else if (m_Level == Level::Info) {
    GRELK_INFO(line);
  } else {
    GRELK_WARN(line);
  }
}

}  // namespace grelk
