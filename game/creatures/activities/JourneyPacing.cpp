/*
 * Lets a journey through if it is the first, its end has moved enough, or enough time has passed.
 */
#include "game/creatures/activities/JourneyPacing.h"

#include "framework/components/Timing.h"

namespace grelk {

bool JourneyPacing::due(const framework::Vector4d& end, double now) {
  const bool moved = end.distanceSquared(m_LastEnd) > kMovedEnough * kMovedEnough;
  if (m_Sent && !moved && !framework::component::moreThanMilliseconds(m_LastTime, now, kRepeatAfterMs)) return false;
  m_Sent = true;
  // Stored only for journeys let through, so small shifts of the end add up.
  m_LastEnd = end;
  m_LastTime = now;
  return true;
}

}  // namespace grelk
