#pragma once
// When a creature's thrower may throw: once armed (its attack began) and at
// least a number of whole seconds after its last throw. The first throw's
// clock starts when the thrower is made, so none comes earlier.
//
// Detections reach the thrower from several threads: the check and the new
// throw time are taken together under a small lock, so two detections at
// the same moment make one throw.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "framework/Clock.h"

namespace grelk {

class ThrowThrottle {
 public:
  explicit ThrowThrottle(std::int32_t intervalSeconds)
      : m_IntervalSeconds(intervalSeconds), m_LastThrow(framework::getElapsedSeconds()) {}

  void setArmed(bool armed) { m_Armed.store(armed); }
  bool isArmed() const { return m_Armed.load(); }

  // True, and the throw time is now, when a throw may happen now. Whole
  // seconds count: 0.999 s past a one-second interval is too early.
  bool takeThrow() {
    if (!m_Armed.load()) return false;
    const double now = framework::getElapsedSeconds();
    std::lock_guard<std::mutex> lock(m_Lock);
    if (static_cast<std::int32_t>(now - m_LastThrow) < m_IntervalSeconds) return false;
    m_LastThrow = now;
    return true;
  }

 private:
  const std::int32_t m_IntervalSeconds;
  std::atomic<bool> m_Armed{false};
  std::mutex m_Lock;  // the last throw time
  double m_LastThrow;
};

}  // namespace grelk
