/*
 * Turns clock readings into steps from 0 to kLongestStep seconds.
 */
#include "game/player/DriveTimeStep.h"

#include <cmath>

namespace grelk {

double DriveTimeStep::next(double now) {
  if (!m_Running) {
    holdAt(now);
    return 0.0;
  }
  const double step = now - m_Last;
  m_Last = now;
  if (!(step > 0.0)) return 0.0;  // set back, or not a number
  return step < kLongestStep ? step : kLongestStep;
}

void DriveTimeStep::holdAt(double now) {
  // After a reading that is not finite, the next one starts afresh.
  m_Running = std::isfinite(now);
  m_Last = now;
}

}  // namespace grelk
