#pragma once
// Turns its owner towards its own target (104) whenever the owner is told of
// a detection (13), whoever was detected. The target is watched weakly;
// once it is gone nothing is sent. The value is kept for the behaviour that
// made the component; nothing here reads it.
//
// Threads: no member changes after construction.
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"

namespace framework::component {

class RotateToComponent : public AI {
 public:
  RotateToComponent(const std::shared_ptr<Entity>& owner, const std::weak_ptr<Entity>& target, double value);

  void init() override;
  void onDetected(const messages::DetectedMessage& message);

  double getValue() const { return m_Value; }

 private:
  const std::weak_ptr<Entity> m_Target;
  const double m_Value;
};

}  // namespace framework::component
