#pragma once
// Announces, once, that its owner attacks its target: on the first detection
// (13) more than a second after the component was made it sends (true,
// target) in message 22 to the owner, whose other behaviours carry the
// attack out (a whirling flyer drops its waypoints). The target is held
// strongly, as the behaviours that make the component expect: it stays a
// valid target while the component exists.
#include <memory>

#include "framework/AI.h"
#include "framework/components/AttackAnnouncement.h"
#include "framework/messages/catalogue/BehaviourMessages.h"

namespace framework::component {

class AttackComponent : public AI {
 public:
  AttackComponent(const std::shared_ptr<Entity>& owner, const std::shared_ptr<Entity>& target);

  void init() override;
  void onDetected(const messages::DetectedMessage& message);

  bool isAttacking() const { return m_Announcement.isAttacking(); }

 private:
  const std::shared_ptr<Entity> m_Target;
  AttackAnnouncement m_Announcement;
};

// Sends the announcement (22) for the target to the owner's dispatcher.
void announceAttack(const std::shared_ptr<Entity>& owner, const std::shared_ptr<Entity>& target);

}  // namespace framework::component
