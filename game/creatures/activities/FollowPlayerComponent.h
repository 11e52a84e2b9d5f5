#pragma once
// The on/off switch of following the player: each call (53) that reaches the
// owner flips it. Switching on adds a FollowByGoingComponent (the hops) and a
// DetectComponent (about four detections a second while the player is within
// the detect radius) aimed at the player; switching off removes both, stops
// the owner (93, factor 0) and reports the end (54). The state is what the
// owner holds now (Entity::getCurrentComponents), so two calls within one
// frame switch on and off again instead of adding a second pair.
//
// The player is the creatures' quarry (game/items/CreatureQuarry.h). With no
// player to follow, a call that would switch on reports the end (54) at
// once, so whoever asked does not wait for steps that never come.
//
// Threads: the toggle is bound to "ProcessingWorker", where the frames run.
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"

namespace grelk {

class FollowPlayerComponent : public framework::component::AI {
 public:
  FollowPlayerComponent(const std::shared_ptr<framework::Entity>& owner, const double& detectRadius,
                        const double& followMinimumDistance, const double& followSecondDistance);

  void init() override;

  void toggleFollowing(const framework::messages::CallBuddyMessage& message);
  // The owner holds both a FollowByGoingComponent and a DetectComponent.
  bool isFollowing() const;
  // False when not following; else removes both, stops the owner, sends 54.
  bool stopFollowing();
  // Adds whichever of the two the owner lacks.
  void startFollowing();

  double getDetectRadius() const { return m_DetectRadius; }

 private:
  const double m_DetectRadius;
  const double m_FollowMinimumDistance;
  const double m_FollowSecondDistance;
};

}  // namespace grelk
