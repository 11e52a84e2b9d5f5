#pragma once
// The once-only attack announcement that both attack components make: the
// first detection that comes more than 1000 whole milliseconds after the
// last counted one (at first: after construction) announces the attack;
// every detection that far apart moves the time on, nearer ones are ignored
// without trace.
//
// Threads: detections may come from any thread; the decision is one step
// under a small lock, so the announcement goes out exactly once.
#include <atomic>
#include <mutex>

namespace framework::component {

class AttackAnnouncement {
 public:
  AttackAnnouncement();

  // True for the one detection that is to announce the attack.
  bool onDetection();
  bool isAttacking() const { return m_Attacking.load(); }

 private:
  std::mutex m_Lock;
  double m_LastDetectionTime;
  std::atomic<bool> m_Attacking{false};
};

}  // namespace framework::component
