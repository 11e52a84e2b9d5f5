#pragma once
// Sits on an enemy and pays the player experience points for the health
// that the player's own bombs, tools and weapons take from it. The enemy is
// worth m_Value points in all; damage (2) counts only when its source
// carries the player's mark (PlayerIsOwnerComponent), which is taken off
// the source as it counts. The points go to the player as 192: the
// creatures' quarry (creatureQuarry), which the composition root hands in.
//
// The enemy's health component reports (4) before this component hears the
// damage that caused the report, so a counted hit arms the component and
// the loss of the next report is paid; a counted hit that finds the enemy
// already at zero health pays the whole rest at once.
//
// Threads: the handlers run on the sender of the damage (the physics step,
// an explosion); the numbers sit behind one small lock, never held while a
// message is sent.
#include <cstdint>
#include <memory>
#include <mutex>

#include "framework/AI.h"
#include "framework/messages/catalogue/HealthMessages.h"

namespace grelk {

class GiveExperienceComponent : public framework::component::AI {
 public:
  GiveExperienceComponent(const std::shared_ptr<framework::Entity>& owner, const std::int32_t& value);

  // Subscribes 2, then 4, on the owner.
  void init() override;

  void onDamage(const framework::messages::DamageMessage& message);
  void onHealthReport(const framework::messages::HealthReportMessage& message);
  // Pays a share of the enemy's value, at least one point, or what is left
  // of it once the share would use it up.
  void giveExperience(double points);

  std::int32_t getValue() const { return m_Value; }
  bool isArmed() const;
  double getLastFraction() const;
  double getGiven() const;

 private:
  // Whether the source carries an unspent player mark; spends it and
  // queues its removal.
  static bool takeOwnerMark(const std::shared_ptr<framework::Entity>& source);
  void sendToPlayer(std::int32_t points);

  const std::int32_t m_Value;
  mutable std::mutex m_Lock;
  bool m_Armed = false;
  double m_LastFraction = 1.0;
  double m_Given = 0.0;
};

}  // namespace grelk
