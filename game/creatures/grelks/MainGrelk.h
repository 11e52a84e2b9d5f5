#pragma once
// The main grelk (scene type 203): a box-bodied creature that notices the
// player within 40 units and pushes itself towards the player until it is
// 10 units away (speed 5 x distance / 10). It has no weapon and no death of
// its own: its health component removes it at the hit after the one that
// emptied its health. Only its mission would make it, on an island notice
// nothing in the game sends; it is never saved or brought back.
//
// Threads: hooks on "ProcessingWorker"; it has no handlers of its own.
#include <memory>

#include "framework/Entity.h"
#include "game/scene/NodeFactory.h"

namespace grelk {

class MainGrelk : public framework::Entity {
 public:
  static constexpr double kMass = 20.0;
  static constexpr double kHealth = 100.0;
  static constexpr double kDetectRadius = 40.0;
  static constexpr double kFollowDistance = 10.0;
  static constexpr double kFollowSpeed = 5.0;
  static constexpr double kFriction = 5.0;

  MainGrelk(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing);
  ~MainGrelk() override;

 private:
  void onInitHook();
  void onStartHook();

  NodePtr m_Node;  // set in the init hook, read in the start hook (one thread)
};

}  // namespace grelk
