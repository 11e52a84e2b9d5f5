#pragma once
// Tells when a walker heading for a point has been stopped close to it by
// something in the way, as a carrier is by the body of the tower whose foot
// is the point, or a robot by the low walls of the station whose centre is
// the point: within `near` of the point, and no nearer by more than
// kProgress for more than kStillMs whole milliseconds (program clock).
// Farther than `near`, or coming nearer, starts the watch again.
//
// Threads: one owner; used on "ProcessingWorker" by the activities.
#include <cstdint>

namespace grelk {

class BlockedApproach {
 public:
  static constexpr double kNear = 1.0;
  static constexpr double kProgress = 0.02;
  static constexpr std::int32_t kStillMs = 1000;

  explicit BlockedApproach(double near = kNear) : m_Near(near) {}

  // Fed with each distance to the point and the time it was measured.
  bool blocked(double distance, double now);
  void reset() { m_Watching = false; }
  double getNear() const { return m_Near; }

 private:
  const double m_Near;
  bool m_Watching = false;
  double m_Nearest = 0.0;
  double m_Since = 0.0;
};

}  // namespace grelk
