/*
 * Spaces detections by a locked timestamp and turns the first spaced one into true.
 */
#include "framework/components/AttackAnnouncement.h"

#include "framework/Clock.h"
#include "framework/components/Timing.h"

namespace framework::component {

AttackAnnouncement::AttackAnnouncement() : m_LastDetectionTime(getElapsedSeconds()) {}

bool AttackAnnouncement::onDetection() {
  std::lock_guard<std::mutex> lock(m_Lock);
  const double now = getElapsedSeconds();
  if (!moreThanMilliseconds(m_LastDetectionTime, now, 1000)) return false;
  m_LastDetectionTime = now;
  // exchange hands back the old flag, so only the first call to get here gives true.
  return !m_Attacking.exchange(true);
}

}  // namespace framework::component
