#pragma once
// Chases its own target whenever the owner is told of a detection (13): it
// turns the owner towards the target (104), then sets the owner's velocity
// (93) towards it at speed x distance / minimum distance, so the speed at
// the minimum distance is the given speed and grows linearly beyond it.
// Within the minimum distance it stops the owner. The vertical part counts:
// a body that can move vertically rises or sinks towards the target.
//
// A minimum distance of 0 or less gives no speed to divide by: the owner is
// then only turned, never pushed.
//
// Threads: no member changes after construction.
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"

namespace framework::component {

class FollowComponent : public AI {
 public:
  FollowComponent(const std::shared_ptr<Entity>& owner, const std::weak_ptr<Entity>& target, double minimumDistance,
                  double speed);

  void init() override;
  void onDetected(const messages::DetectedMessage& message);

 private:
  const std::weak_ptr<Entity> m_Target;
  const double m_MinimumDistance;
  const double m_Speed;
};

}  // namespace framework::component
