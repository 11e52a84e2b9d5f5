#pragma once
// The attack announcement of AttackComponent, then, every frame, the
// approach: while farther than the stop distance the owner's velocity is
// set towards the target (93, factor 3 times the unit direction), and in
// every case the owner is turned towards it (104). Inside the stop distance
// the owner is not stopped, only turned. Made without a target, it removes
// itself on the first frame after its announcement. The target is held
// strongly: one removed from the world keeps its last position.
//
// Threads: detections and frames; the announcement decides under its own
// lock, the frame reads only constants and the attacking flag.
#include <memory>

#include "framework/AI.h"
#include "framework/components/AttackAnnouncement.h"
#include "framework/messages/catalogue/BehaviourMessages.h"

namespace framework::component {

class AttackMoveComponent : public AI {
 public:
  AttackMoveComponent(const std::shared_ptr<Entity>& owner, const std::shared_ptr<Entity>& target,
                      double stopDistance);

  void init() override;
  void update() override;
  void onDetected(const messages::DetectedMessage& message);

  bool isAttacking() const { return m_Announcement.isAttacking(); }

 private:
  const std::shared_ptr<Entity> m_Target;
  const double m_StopDistance;
  AttackAnnouncement m_Announcement;
};

}  // namespace framework::component
