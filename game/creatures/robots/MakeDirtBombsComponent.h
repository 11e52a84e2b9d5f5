#pragma once
// Makes dirt bombs on an active walking robot, one at a time:
//
//   waiting ──more than 5 whole s──> a bomb made at the robot, on its way
//   into the world ──inserted──> held in front of the robot (32), growing
//   ──more than grow time whole s since the hold──> handed on:
//      a goal detected within the last 6 whole s: thrown at it (56), reset
//      no goal: "carry it" (25) to the robot every frame until it is
//      dropped at a station (12), which resets
//   the bomb gone at any time: reset on the next frame
//
// The robot puts the component on while it is hostile or friendly and takes
// it off when it is switched off; a bomb still being made then leaves the
// world with it.
//
// Threads: init, update, stop and every handler run on "ProcessingWorker"
// (the handlers are bound there, and the insertion callback of the bomb runs
// there), so the fields are plain.
#include <cstdint>
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"

namespace grelk {

class BombInventory;

class MakeDirtBombsComponent : public framework::component::AI {
 public:
  // More than this many whole seconds pass before a new bomb is made, and a
  // goal is forgotten after as long.
  static constexpr std::int32_t kWaitSeconds = 5;
  static constexpr double kThrowFactor = 5.0;

  MakeDirtBombsComponent(const std::shared_ptr<framework::Entity>& owner, const framework::Vector4d& bombOffset,
                         const double& growTime);
  ~MakeDirtBombsComponent() override;

  void init() override;
  void update() override;
  void stop() override;

  void handleDetectedMessage(const framework::messages::DetectedMessage& message);
  void handleDropMessage(const framework::messages::DropHeldMessage& message);
  void handleBombTaken(const framework::messages::PickedUpMessage& message);

  const framework::Vector4d& getBombOffset() const { return m_BombOffset; }
  double getGrowTime() const { return m_GrowTime; }
  // The state below is the worker's: read it on "ProcessingWorker".
  std::shared_ptr<framework::Entity> getBomb() const { return m_Bomb.lock(); }
  std::shared_ptr<framework::Entity> getGoal() const { return m_Goal.lock(); }
  bool isHeld() const { return m_Held; }
  bool isIdle() const { return m_Idle; }
  bool isPending() const { return m_Pending; }
  bool isWaitingToStart() const { return m_WaitingToStart; }

 private:
  void reset();
  void startBomb();
  void onBombAdded(const std::shared_ptr<BombInventory>& bomb, std::uint64_t cycle);
  void finishBomb();
  bool throwAtGoal();
  void removeGrowComponents(framework::Entity& bomb) const;

  double m_StageTime = 0.0;
  double m_GoalTime = 0.0;
  const framework::Vector4d m_BombOffset;
  const double m_GrowTime;
  bool m_WaitingToStart = true;
  std::weak_ptr<framework::Entity> m_Bomb;
  std::weak_ptr<framework::Entity> m_Goal;
  bool m_Held = false;
  bool m_Idle = true;
  bool m_Pending = false;
  // Counts the bombs started and the resets: an insertion that reports
  // after the component was reset (or taken off the robot) belongs to no
  // cycle of it, and its bomb leaves the world again.
  std::uint64_t m_Cycle = 0;
};

}  // namespace grelk
