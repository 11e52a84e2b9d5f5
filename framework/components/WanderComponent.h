#pragma once
// Lets its owner roam at random without walking off an island's edge. At
// most every 200 ms, and only after an orientation notice (140) has arrived
// since the last probe, it casts a vertical ray (kind 2) 3 units ahead of the
// owner, from 2 above to 2 below the owner's height. A result (118) whose
// ground point differs from the last one pushes the owner towards it; no
// ground (an edge) or the same point (blocked) stops the owner and turns it
// by k x pi/8, k from 1 to 8. Besides, about once in a thousand frames it
// turns at random.
//
// A body at rest falls asleep and reports no orientation, so it casts no
// probe until something wakes it.
//
// Threads: orientation notices and ray results arrive on the physics thread,
// the probe runs in the entity frame. The ready flag and the probe time are
// atomics; the facing and the last ground point sit behind a small lock.
// Random draws come from the calling thread's own generator.
#include <atomic>
#include <memory>
#include <mutex>

#include "framework/AI.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/RaycastMessages.h"

namespace framework::component {

class WanderComponent : public AI {
 public:
  static constexpr std::int32_t kProbeKind = 2;

  explicit WanderComponent(const std::shared_ptr<Entity>& owner);

  // Subscribes the orientation notice (140), then the ray result (118).
  void init() override;
  void update() override;

  void onOrientation(const messages::OrientationMessage& message);
  void onRaycastResult(const messages::RaycastResultMessage& message);
  void turnRandomly();

  Vector4d getFacing() const;
  Vector4d getLastHitPoint() const;
  bool isReady() const { return m_Ready.load(); }

 private:
  std::atomic<bool> m_Ready{true};
  std::atomic<double> m_LastProbeTime;
  mutable std::mutex m_Lock;
  Vector4d m_Facing{0.0, 0.0, 1.0, 0.0};
  Vector4d m_LastHitPoint;
};

}  // namespace framework::component
