#pragma once
// The eatable items (banana, fruit, sugar, banana split, fuel, rotten
// banana) as they lie in the world: picked up and stored like any item,
// calling the collecting creatures, and rotting. After its rot time a food
// becomes a rotten banana and 20 seconds later it is gone, unless somebody
// holds or stores it meanwhile (its aging then waits). A fuel barrel goes
// up in a red explosion of radius 2 at the first change of its health.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "game/items/InventoryEntity.h"
#include "game/items/ItemParts.h"
#include "game/items/DeathLatch.h"

namespace framework::component {
class OldAgeComponent;
}

namespace grelk {

class Food : public InventoryEntity {
 public:
  static constexpr double kMass = 5.0;
  // The food leaves the world this long after it has rotted.
  static constexpr std::int32_t kRottenLifetime = 20;
  static constexpr double kFuelExplosionRadius = 2.0;

  Food(const framework::Vector4d& position, InventoryItemType itemType, const framework::Vector4d& nodeScale,
       const framework::Vector4d& boxSize, std::int32_t rotTime, std::int32_t healthy,
       const std::shared_ptr<framework::Model>& model);

  // Lets go of the kept aging component, which names its owner.
  void onShutdown() override;

  bool isHealthy() const { return m_Healthy.load(); }
  // The loader's: a food saved rotten comes back rotten (and looks it once
  // its node exists).
  void setHealthy(bool healthy) { m_Healthy.store(healthy); }
  std::int32_t getRotTime() const { return m_RotTime; }
  NodePtr getNode() const { return m_Node.get(); }
  std::shared_ptr<framework::component::OldAgeComponent> getOldAge() const;
  bool isOldAgeTakenOff() const { return m_OldAgeTakenOff.load(); }

  void onRotten(const framework::messages::OldAgeMessage& message);
  void onTaken(const framework::messages::PickedUpMessage& message);
  void onStored(const TakenIntoInventoryMessage& message);
  void onReleased(const framework::messages::ReleasedMessage& message);
  void onHealthReport(const framework::messages::HealthReportMessage& message);

 private:
  void addComponents();
  void onStarted();
  void takeOldAgeOff();
  void showRotten();

  itemparts::HeldNode m_Node;
  std::atomic<bool> m_Healthy;
  const std::int32_t m_RotTime;
  std::atomic<bool> m_OldAgeTakenOff{false};
  mutable std::mutex m_OldAgeLock;
  std::shared_ptr<framework::component::OldAgeComponent> m_OldAge;
  DeathLatch m_Death;
};

}  // namespace grelk
