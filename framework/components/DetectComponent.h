#pragma once
// The proximity sensor of the behaviour kit. About four times a second (on
// the first frame more than 250 whole milliseconds after the last check) it
// tells its owner, with DetectedMessage (13) on the owner's own dispatcher,
// that its target lies strictly within the radius, in full three-dimensional
// distance. It decides nothing: the owner's turning, following and attacking
// components react inside that send. Detection is not latched: a target that
// stays inside is reported after every period.
//
// The target is watched through a weak reference and never kept alive; once
// it is gone nothing is sent. An owner that has not started yet is checked
// but not told.
//
// Threads: only the entity frame runs it.
#include <memory>

#include "framework/AI.h"

namespace framework::component {

class DetectComponent : public AI {
 public:
  DetectComponent(const std::shared_ptr<Entity>& owner, const std::weak_ptr<Entity>& target, double radius);

  void update() override;

 private:
  const std::weak_ptr<Entity> m_Target;
  const double m_Radius;
  double m_LastCheckTime;
};

}  // namespace framework::component
