#pragma once
// Makes its owner appear by growing: from its start, every frame it scales
// the owner's scene node (138) to target scale x f, f = whole milliseconds
// since the start / (duration x 1000), not capped at 1; on the first frame
// more than the duration after the start it removes itself, leaving that
// last scale (a little above the target). A duration of 0 or less (or not a
// number) has nothing to grow over: the first frame sets the target scale
// and the component goes.
//
// Threads: start and frames run on the entity frame.
#include <atomic>
#include <memory>

#include "framework/AI.h"

namespace framework::component {

class GrowComponent : public AI {
 public:
  GrowComponent(const std::shared_ptr<Entity>& owner, const Vector4d& targetScale, double duration);

  void start() override;
  void update() override;

  bool isDone() const { return m_Done.load(); }

 private:
  void finish(const std::shared_ptr<Entity>& owner);

  std::atomic<double> m_StartTime{0.0};
  const double m_Duration;
  const Vector4d m_TargetScale;
  std::atomic<bool> m_Done{false};
};

}  // namespace framework::component
