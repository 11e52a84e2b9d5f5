#pragma once
// The fire bomb (item type 30): a small pickable box that tells the
// creatures looking for items about itself at once and then every 51 s, and
// explodes in red at the first health report it gets (its health of 10000
// reports every damage), once.
//
// Threads: hooks on the processing worker; health reports from the physics
// thread as well, its own ghost sphere's touch among them.
#include <memory>

#include "framework/messages/catalogue/HealthMessages.h"
#include "game/scene/NodeFactory.h"
#include "game/items/InventoryEntity.h"
#include "game/items/DeathLatch.h"

namespace grelk {

class FireBomb : public InventoryEntity {
 public:
  static constexpr double kExplosionRadius = 2.0;
  static constexpr std::int32_t kReminderInterval = 50;

  explicit FireBomb(const framework::Vector4d& position);
  ~FireBomb() override;

  void explode(const framework::messages::HealthReportMessage& message);
  bool hasExploded() const { return m_Death.hasEnded(); }

 private:
  void onInit();
  void onStart();

  NodePtr m_Node;  // set in the init hook, read in the start hook (same thread)
  DeathLatch m_Death;
};

std::shared_ptr<framework::Entity> createFireBomb(const framework::Vector4d& position);

}  // namespace grelk
