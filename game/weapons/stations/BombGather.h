#pragma once
// The bomb-gather station (item type 20): an open cage that walking robots
// carry their dirt bombs to. Robots look for stations by asking on the
// processing's bus (68); a station answers the robot that asked (69) while
// it stands unprotected with its body in the world. A hostile robot that
// chose a station raises a protection around it (70); a friendly one takes
// it down again (71).
//
// Threads: the hooks run on the processing worker; the handlers on the
// sender's thread. The cage and the protection link sit behind one small
// lock that is never held while a message goes out or an entity is added
// or removed, so two robots asking at once raise one protection.
#include <memory>
#include <mutex>

#include "framework/messages/catalogue/RobotMessages.h"
#include "game/items/InventoryEntity.h"
#include "game/items/ItemParts.h"

namespace framework::component {
class PhysicsComponent;
}

namespace grelk {

class Protection;

class BombGather : public InventoryEntity {
 public:
  static constexpr double kFriction = 5.0;
  static constexpr double kSelectionSize = 1.0;

  explicit BombGather(const framework::Vector4d& position);
  ~BombGather() override;

  void createProtection(const framework::messages::RaiseProtectionMessage& message);
  void removeProtection(const framework::messages::DropProtectionMessage& message);
  void handleGatherRequest(const framework::messages::FindBombGatherMessage& message);

  // Its cage exists and its body is in the physics world.
  bool isActive() const;
  // The protection standing now; empty when there is none.
  std::shared_ptr<Protection> getProtection() const;
  std::shared_ptr<framework::component::PhysicsComponent> getCage() const;
  NodePtr getNode() const { return m_Node.get(); }

  // A station leaving the world takes its protection with it, even while
  // something (a robot's drop destination) still holds the station.
  void onShutdown() override;

 private:
  void onInit();
  void onStart();
  void buildCage();
  // Writes a debug line when the protection still exists but has lost its
  // components (it still counts as standing).
  void checkProtection() const;
  // Empties the protection link and returns what it pointed to.
  std::shared_ptr<Protection> takeProtection();

  itemparts::HeldNode m_Node;
  mutable std::mutex m_Lock;
  std::shared_ptr<framework::component::PhysicsComponent> m_Cage;  // guarded by m_Lock
  std::weak_ptr<Protection> m_Protection;                          // guarded by m_Lock
  // Set at shutdown: a raise still under way on another thread then makes
  // no protection for a station that has left the world.
  bool m_ShutDown = false;  // guarded by m_Lock
};

// A new station, not yet in the world; the caller adds it. Also the item
// registry's creator of item type 20 (RegisterStations.h).
std::shared_ptr<framework::Entity> createBombGather(const framework::Vector4d& position);

}  // namespace grelk
