#pragma once
// How a creature's thrower listens on its owner: detections (13) first,
// then the attack switch (22). The handlers hold the thrower weakly, so a
// message that arrives as it goes finds nobody instead of freed memory.
#include <memory>

#include "framework/messages/catalogue/BehaviourMessages.h"

namespace grelk {

template <class Thrower>
void connectThrower(Thrower& thrower, void (Thrower::*onDetected)(const framework::messages::DetectedMessage&),
                    void (Thrower::*onAttack)(const framework::messages::AttackMessage&)) {
  namespace m = framework::messages;
  const std::weak_ptr<Thrower> weak = std::static_pointer_cast<Thrower>(thrower.getSelf());
  thrower.template connect<m::DetectedMessage>([weak, onDetected](const m::DetectedMessage& message) {
    if (const auto self = weak.lock()) ((*self).*onDetected)(message);
  });
  thrower.template connect<m::AttackMessage>([weak, onAttack](const m::AttackMessage& message) {
    if (const auto self = weak.lock()) ((*self).*onAttack)(message);
  });
}

}  // namespace grelk
