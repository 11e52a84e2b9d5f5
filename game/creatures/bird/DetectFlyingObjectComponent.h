#pragma once
// Detection of a flier: every frame, while the target (the player) lies
// within the radius, it tells its owner so (DetectedMessage, 13), as a
// DetectComponent would. A collision of the owner (100) after the target
// was seen on the ground pauses it: it tells nothing more until the target
// flies on fuel again (130 on the target's own dispatcher, true).
//
// "Armed" is the state in which a collision pauses: set while the target is
// on the ground within the radius, cleared while it flies and by the pause.
//
// Threads: the flying notices come from the player's frame or its key
// handling, the collisions from the physics thread; both handlers are bound
// to "ProcessingWorker", so they and update share plain fields.
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"

namespace grelk {

class DetectFlyingObjectComponent : public framework::component::AI {
 public:
  DetectFlyingObjectComponent(const std::shared_ptr<framework::Entity>& owner,
                              const std::shared_ptr<framework::Entity>& target, double radius);

  // Subscribes the flying notices on the target's dispatcher and the
  // collisions on the owner's.
  void init() override;
  void update() override;

  void handleFlyUsingFuelMessage(const framework::messages::FlyUsingFuelMessage& message);
  void handleCollisionMessage(const framework::messages::AiCollisionMessage& message);

  // Read on "ProcessingWorker" (the handlers' thread).
  bool isFlying() const { return m_Flying; }
  bool isPaused() const { return m_Paused; }
  bool isArmed() const { return m_Armed; }

 private:
  bool m_Flying = false;
  const std::shared_ptr<framework::Entity> m_Target;
  const double m_Radius;
  bool m_Paused = false;
  bool m_Armed = false;
};

}  // namespace grelk
