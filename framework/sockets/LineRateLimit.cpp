#include "framework/sockets/LineRateLimit.h"

#include "framework/Clock.h"

namespace framework::network {

bool LineRateLimit::allow(std::uint64_t& heldBack) {
  heldBack = 0;
  const double now = getElapsedSeconds();
  if (!m_Started || now - m_WindowStart >= m_WindowSeconds || now < m_WindowStart) {
    m_Started = true;
    m_WindowStart = now;
    m_InWindow = 0;
    heldBack = m_HeldBack;
    m_HeldBack = 0;
  }
  if (m_InWindow < m_LinesPerWindow) {
    ++m_InWindow;
    return true;
  }
  // Not shown yet: said with the next line that is.
  m_HeldBack += heldBack + 1;
  heldBack = 0;
  return false;
}

}  // namespace framework::network
