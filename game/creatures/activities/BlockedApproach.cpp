/*
 * Keeps a reference distance and the time it was set, and reports a standstill when no real gain
 * on it follows for long enough.
 */
#include "game/creatures/activities/BlockedApproach.h"

#include "framework/components/Timing.h"

namespace grelk {

bool BlockedApproach::blocked(double distance, double now) {
  if (!(distance < m_Near)) {
    m_Watching = false;
    return false;
  }
  // Small gains keep the old reference: from 0.80 a creep to 0.79 leaves the timer running, while
  // 0.77 restarts it.
  if (!m_Watching || distance < m_Nearest - kProgress) {
    m_Watching = true;
    m_Nearest = distance;
    m_Since = now;
    return false;
  }
  return framework::component::moreThanMilliseconds(m_Since, now, kStillMs);
}

}  // namespace grelk
