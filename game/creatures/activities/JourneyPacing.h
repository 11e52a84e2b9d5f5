#pragma once
// When a walking activity sends its next journey (34) to the owner's
// GoComponent. The end is followed every frame, but a request goes out only
// when the end has moved more than 0.25 units since the last one sent, or
// more than 200 whole milliseconds (program clock) have passed since it:
// the GoComponent pushes at most every 200 ms anyway, so the requests in
// between only turned the owner again towards the same point. The first
// request, and the first after reset(), goes out at once.
//
// Threads: one owner; used on "ProcessingWorker" by the activities.
#include <cstdint>

#include "framework/math/GrelkVector.h"

namespace grelk {

class JourneyPacing {
 public:
  static constexpr double kMovedEnough = 0.25;
  static constexpr std::int32_t kRepeatAfterMs = 200;

  // True when a request for this end is due now; it is then counted as sent.
  bool due(const framework::Vector4d& end, double now);
  // The next request goes out at once.
  void reset() { m_Sent = false; }

 private:
  bool m_Sent = false;
  framework::Vector4d m_LastEnd;
  double m_LastTime = 0.0;
};

}  // namespace grelk
