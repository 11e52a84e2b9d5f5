#pragma once
// The bird enemy's mind: it circles (a WhirlComponent round a point just
// above where it started) until it detects the player within 30, then flies
// at it (an AttackMoveComponent that stops 10 short) and stops circling
// while it attacks. When its health falls below the flee threshold (a
// fraction of its full health) it stops attacking and circling for good and
// tells its owner so (FleeMessage, 23).
//
// The player comes from the creatures' quarry (game/items/CreatureQuarry.h),
// asked once at init; with nobody to hunt the bird only circles.
//
// Threads: the attack announcement (22) comes from the entity frame, the
// health reports (4) from the physics thread; both handlers are bound to
// "ProcessingWorker", so they and update share plain fields.
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"

namespace framework::component {
class AttackMoveComponent;
class WhirlComponent;
}  // namespace framework::component

namespace grelk {

class EnemyBirdComponent : public framework::component::AI {
 public:
  static constexpr double kWhirlRadius = 10.0;
  static constexpr double kAttackStopDistance = 10.0;
  static constexpr double kDetectRadius = 30.0;

  EnemyBirdComponent(const std::shared_ptr<framework::Entity>& owner, double fleeThreshold);

  // Adds the whirl, the attack and a detector of the player to the owner,
  // then subscribes the attack announcement and the health reports.
  void init() override;
  // Only a debug note when the attack outlived the flight.
  void update() override;

  void handleAttackMessage(const framework::messages::AttackMessage& message);
  void handleFullHealthMessage(const framework::messages::HealthReportMessage& message);

  // Read on "ProcessingWorker" (the handlers' thread).
  bool hasFled() const { return m_Fled; }
  double getHealthFactor() const { return m_HealthFactor; }
  std::shared_ptr<framework::component::WhirlComponent> getWhirl() const { return m_Whirl; }
  std::shared_ptr<framework::component::AttackMoveComponent> getAttack() const { return m_Attack; }

 private:
  template <class T>
  bool ownerHolds() const;

  std::shared_ptr<framework::component::WhirlComponent> m_Whirl;
  const double m_FleeThreshold;
  std::shared_ptr<framework::component::AttackMoveComponent> m_Attack;
  bool m_Fled = false;
  double m_HealthFactor = 1.0;
};

}  // namespace grelk
