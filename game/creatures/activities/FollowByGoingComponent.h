#pragma once
// Hops its owner after a target: each detection (13) that reaches the owner
// turns it towards the target (104) and arms one step; the next update more
// than 200 whole milliseconds after the previous step makes it, a push of
// 1.5 (93) towards the target, tilted upwards, unless the target is nearer
// than the minimum distance (then nothing is pushed and the step time stays,
// so the first step after the target moves off again comes at once).
//
//   step direction   v = (target - owner) / 2 + (0, 1.5, 0), x y z normalised
//   ray result (118) of kind 3: a push of 1.0 towards the hit point, tilted
//                    up by 1.0; a miss stops the owner (93, factor 0)
//
// A detection's payload is not looked at: any detection arms a step towards
// this component's own target, which is held weakly and never kept alive.
// The second distance is carried for the creatures that give one; no rule
// reads it.
//
// Threads: both handlers are bound to "ProcessingWorker", where update runs,
// so the armed flag and the step time are plain fields. A ray result from
// the physics thread is handled there between two frames.
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/RaycastMessages.h"

namespace grelk {

class FollowByGoingComponent : public framework::component::AI {
 public:
  // The ray results this component acts on.
  static constexpr std::int32_t kRaycastKind = 3;
  static constexpr double kStepSpeed = 1.5;
  static constexpr double kStepLift = 1.5;
  static constexpr std::int32_t kStepIntervalMs = 200;

  FollowByGoingComponent(const std::shared_ptr<framework::Entity>& owner,
                         const std::shared_ptr<framework::Entity>& target, const double& minimumDistance,
                         const double& secondDistance);

  // Subscribes the ray result (118), then the detection (13).
  void init() override;
  void update() override;

  void handleDetectedMessage(const framework::messages::DetectedMessage& message);
  void handleRaycastResultMessage(const framework::messages::RaycastResultMessage& message);

  // Read on "ProcessingWorker" (or after waiting for it).
  std::shared_ptr<framework::Entity> getTarget() const { return m_Target.lock(); }
  double getMinimumDistance() const { return m_MinimumDistance; }
  double getSecondDistance() const { return m_SecondDistance; }
  bool isStepArmed() const { return m_StepArmed; }
  double getLastStepTime() const { return m_LastStepTime; }

 private:
  void push(double factor, const framework::Vector4d& direction);

  const std::weak_ptr<framework::Entity> m_Target;
  const double m_MinimumDistance;
  const double m_SecondDistance;
  bool m_StepArmed = false;
  double m_LastStepTime;
};

// (to - from) / 2 lifted by the height, x y z normalised, w 0: the tilted
// direction of a hop (the zero vector stays zero).
framework::Vector4d hopDirection(const framework::Vector4d& from, const framework::Vector4d& to, double lift);

}  // namespace grelk
