#pragma once
// The walking robot (scene type 201): a box-shaped creature with a slot for
// a circuit board. The red board (item 25) makes it hostile, the green one
// (26) friendly; without a board it is inactive (RobotState.h).
//
//   73 touched by the player: an active robot gives its board to the
//      toucher (the board enters the world, then 91 to the toucher, whose
//      inventory stores it) and is switched off (79)
//   74 a board put in by the player's tool: the board's state, the look,
//      80 (switched on), the bomb maker on, the board used up
//   4  health 0 or less: one blast of radius 2 x size, 47 (the board of its
//      state dropped, metal pieces left), removal
//   save / load: "Size" (double), "RobotMovingState" (int32)
//
// Its behaviour (BehaviorRobotMovingComponent) decides how it moves; the
// bomb maker (MakeDirtBombsComponent) is on it while it is active.
//
// Threads: hooks, handlers (bound to "ProcessingWorker") and the board's
// insertion callback run on "ProcessingWorker". The state and the size are
// atomics, for the world saver and other readers; the bomb maker's link is
// the worker's own.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Entity.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "game/creatures/robots/MakeDirtBombsComponent.h"
#include "game/creatures/activities/SwitchedComponent.h"
#include "game/items/ItemParts.h"
#include "game/items/ItemTypes.h"
#include "game/items/DeathLatch.h"

namespace grelk {

class RobotMoving : public framework::Entity {
 public:
  static constexpr double kHealth = 100.0;
  static constexpr std::int32_t kExperience = 10;
  static constexpr double kSelectionSize = 1.0;
  static constexpr double kMass = 100.0;
  static constexpr double kFriction = 45.0;
  static constexpr double kGrowTime = 10.0;
  // A dropped board that nobody picks up looks old after 360 s and is gone
  // after 365 s.
  static constexpr std::int32_t kBoardOldAge = 360;
  static constexpr std::int32_t kBoardLifetime = 365;

  RobotMoving(const framework::Vector4d& position, const double& size);
  ~RobotMoving() override;

  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;

  void handleFullHealthMessage(const framework::messages::HealthReportMessage& message);
  void takeOutCircuitBoard(const framework::messages::TouchedRobotMessage& message);
  void insertObject(const framework::messages::InsertCircuitBoardMessage& message);
  void handleDestroyed(const framework::messages::DestroyedMessage& message);

  std::int32_t getState() const { return m_State.load(); }
  double getSize() const { return m_Size.load(); }
  NodePtr getNode() const { return m_Node.get(); }
  // The robot's model ("models/robot2.obj" with its four layers).
  std::shared_ptr<framework::Model> getModel() const;
  bool hasExploded() const { return m_Death.hasEnded(); }
  // The worker's state: read it on "ProcessingWorker".
  std::shared_ptr<MakeDirtBombsComponent> getBombMaker() const { return m_BombMaker.get(); }
  bool isBombMakerOn() const { return m_BombMaker.isAttached(); }

 private:
  void onInit();
  void onStart();
  void applyState();
  void showLook(std::int32_t state);
  void switchOff();
  void dropCircuitBoard(InventoryItemType boardType);
  void bombMakerOn();

  itemparts::HeldNode m_Node;
  std::atomic<double> m_Size;
  std::atomic<std::int32_t> m_State;
  SwitchedComponent<MakeDirtBombsComponent> m_BombMaker;
  DeathLatch m_Death;
};

// A new robot of size 1.0, not yet in the world: what the world loader and
// the missions make by the scene type.
std::shared_ptr<framework::Entity> createRobotMoving(const framework::Vector4d& position);

}  // namespace grelk
