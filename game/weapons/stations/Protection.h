#pragma once
// The magic sphere a bomb-gather station raises around itself: a static
// sphere of radius 3 with 100 health that moves with its station and ends
// with it. A hit after its health is gone removes it (the Health component
// does). It is never saved: the station raises a new one when a hostile
// robot chooses it again.
//
// Threads: the hooks and update run on the processing worker; the station's
// position reports reach forwardPosition on the physics thread. The station
// is held weakly, and so is the protection by the subscription it keeps on
// the station's dispatcher.
#include <atomic>
#include <memory>
#include <mutex>

#include "framework/Entity.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/items/ItemParts.h"

namespace framework::component {
class PhysicsComponent;
}

namespace grelk {

class Protection : public framework::Entity {
 public:
  static constexpr double kRadius = 3.0;
  static constexpr double kHealth = 100.0;

  Protection(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
             const std::shared_ptr<framework::Entity>& station);
  ~Protection() override;

  // Ends the protection once its station no longer exists.
  void update() override;
  // Each position change of the station moves the sphere and its node there.
  void forwardPosition(const framework::messages::PositionMessage& message);

  std::shared_ptr<framework::Entity> getStation() const { return m_Station.lock(); }
  std::shared_ptr<framework::component::PhysicsComponent> getPhysics() const;
  NodePtr getNode() const { return m_Node.get(); }
  // Asks the processing to remove it; only the first call does.
  void leave();

 private:
  void onInit();
  void onStart();

  itemparts::HeldNode m_Node;
  mutable std::mutex m_Lock;
  std::shared_ptr<framework::component::PhysicsComponent> m_Physics;  // guarded by m_Lock
  const std::weak_ptr<framework::Entity> m_Station;
  std::atomic<bool> m_Leaving{false};
};

}  // namespace grelk
