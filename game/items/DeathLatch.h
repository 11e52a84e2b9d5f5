#pragma once
// Lets an object end only once. Health reports reach a dying object from
// the physics thread and the processing worker alike, and more can arrive
// before the processing has carried out its removal: the first caller of
// claim() does the ending (explosion, drops), every later one does nothing.
#include <atomic>

namespace grelk {

class DeathLatch {
 public:
  // True for the first caller only.
  bool claim() { return !m_Ended.exchange(true, std::memory_order_acq_rel); }
  bool hasEnded() const { return m_Ended.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> m_Ended{false};
};

}  // namespace grelk
