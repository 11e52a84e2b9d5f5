#pragma once
// grelk::SwimmingComponent: tells its owner when it has gone under the water
// line (y below -5) and when it has come back above it. The owner's body
// switches to underwater movement on 14 and back on 15; for the player the
// same notices also go to the Processing's bus, which turns them into the
// underwater fog.
//
// The height is checked only when the owner hears a collision notice 92;
// between two of them a crossing goes unnoticed. Each change of state sends
// exactly one notice. A check that finds the owner gone does nothing.
//
// Threads: the check runs wherever the owner's dispatcher delivers 92 (as a
// rule "ProcessingWorker"); the state is atomic so a test may read it.
#include <atomic>

#include "framework/AI.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/messages/families/NoticeFamilies.h"
#include "game/entities/SceneType.h"

namespace grelk {

class SwimmingComponent : public framework::component::AI {
 public:
  using CollisionMessage = framework::messages::SwimmingCollisionMessage;
  using EnteredWaterMessage = framework::messages::EnteredWaterMessage;
  using LeftWaterMessage = framework::messages::LeftWaterMessage;

  static constexpr double kWaterLine = -5.0;

  SwimmingComponent() = default;

  void init() override;
  void checkHeight(const CollisionMessage& message);

  bool isUnderWater() const { return m_UnderWater.load(); }

 private:
  void notifyOwner(framework::Entity& owner, const framework::messages::Message_base& notice);

  std::atomic<bool> m_UnderWater{false};
};

}  // namespace grelk
