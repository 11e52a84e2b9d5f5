#pragma once
// When a joined game reports its player's position: at once, then whenever
// at least 200 whole milliseconds have passed on the program clock since
// the last report. The client's timer asks often; this decides.
#include <cstdint>

#include "framework/components/Timing.h"

namespace grelk {

class PositionReports {
 public:
  static constexpr std::int32_t kIntervalMs = 200;

  // True (and the report counts as made now) when a report is due.
  bool takeTurn(double now) {
    if (m_Reported && framework::component::wholeMillisecondsBetween(m_Last, now) < kIntervalMs) return false;
    m_Reported = true;
    m_Last = now;
    return true;
  }
  void reset() { m_Reported = false; }

 private:
  bool m_Reported = false;
  double m_Last = 0.0;
};

}  // namespace grelk
