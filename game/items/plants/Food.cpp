#include "game/items/plants/Food.h"

#include "framework/NodeComponent.h"
#include "framework/components/Health.h"
#include "framework/components/OldAgeComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/BlastRequest.h"
#include "game/items/ReminderComponent.h"
#include "game/items/plants/PlantLooks.h"
#include "game/items/SelectionHook.h"

namespace grelk {

namespace food {
constexpr double kHealth = 5.0;
constexpr double kSelectionSize = 0.5;
constexpr std::int32_t kReminderInterval = 10;
constexpr double kFriction = 5.0;
}  // namespace food

Food::Food(const framework::Vector4d& position, InventoryItemType itemType, const framework::Vector4d& nodeScale,
           const framework::Vector4d& boxSize, std::int32_t rotTime, std::int32_t healthy,
           const std::shared_ptr<framework::Model>& model)
    : InventoryEntity(position, itemType, model, nodeScale, boxSize, nullptr),
      m_Healthy(healthy == 1),
      m_RotTime(rotTime) {
  // Plain pointers: the hook list and the dispatcher belong to this entity.
  getHooks().addInitHook([this] { addComponents(); });
  getHooks().addStartHook([this] { onStarted(); });
}

void Food::onShutdown() {
  std::lock_guard<std::mutex> lock(m_OldAgeLock);
  m_OldAge.reset();
}

std::shared_ptr<framework::component::OldAgeComponent> Food::getOldAge() const {
  std::lock_guard<std::mutex> lock(m_OldAgeLock);
  return m_OldAge;
}

void Food::addComponents() {
  m_Node.set(itemparts::addNode(*this, getScale(), getModel()));
  itemparts::addBoxBody(*this, getSize(), kMass);
  itemparts::addPickable(*this);
  const auto self = getSelf();
  addComponent(std::make_shared<framework::component::Health>(self, false, true, food::kHealth, food::kHealth));
  addSelectable(*this, food::kSelectionSize);
  auto oldAge = std::make_shared<framework::component::OldAgeComponent>(self, m_RotTime, m_RotTime + kRottenLifetime);
  {
    std::lock_guard<std::mutex> lock(m_OldAgeLock);
    m_OldAge = oldAge;
  }
  addComponent(oldAge);
  addComponent(std::make_shared<ReminderComponent<framework::messages::ItemAvailableMessage>>(
      self, food::kReminderInterval, framework::messages::ItemAvailableMessage(self)));

  connect<framework::messages::OldAgeMessage>([this](const framework::messages::OldAgeMessage& m) { onRotten(m); });
  connect<framework::messages::PickedUpMessage>([this](const framework::messages::PickedUpMessage& m) { onTaken(m); });
  connect<framework::messages::ReleasedMessage>(
      [this](const framework::messages::ReleasedMessage& m) { onReleased(m); });
  connect<TakenIntoInventoryMessage>([this](const TakenIntoInventoryMessage& m) { onStored(m); });
  connect<framework::messages::HealthReportMessage>(
      [this](const framework::messages::HealthReportMessage& m) { onHealthReport(m); });
}

void Food::onStarted() {
  if (const NodePtr node = getNode()) node->setShadowMode(0, 2);
  if (!isHealthy()) showRotten();
  itemparts::setFriction(*this, food::kFriction);
}

void Food::showRotten() {
  if (const NodePtr node = getNode()) node->setMaterial(rottenFoodMaterial(), 0);
}

// The scene type stays: a rotted banana still counts as food for the
// producers' limits.
void Food::onRotten(const framework::messages::OldAgeMessage&) {
  if (!m_Healthy.exchange(false)) return;
  showRotten();
  getDataItem()->setItemType(ITEM_ROTTEN_BANANA);
}

void Food::onTaken(const framework::messages::PickedUpMessage&) { takeOldAgeOff(); }
void Food::onStored(const TakenIntoInventoryMessage&) { takeOldAgeOff(); }

void Food::takeOldAgeOff() {
  if (const auto oldAge = getOldAge()) removeComponent(oldAge);
  m_OldAgeTakenOff.store(true);
}

// The same component comes back, with its clock still counting from when it
// was made: a food held past its rot time rots right after its release.
void Food::onReleased(const framework::messages::ReleasedMessage&) {
  if (!m_OldAgeTakenOff.load()) return;
  if (const auto oldAge = getOldAge()) addComponent(oldAge);
}

void Food::onHealthReport(const framework::messages::HealthReportMessage&) {
  if (getSceneType() != FUEL) return;
  // Its own blast reaches it again before the removal is done: only the
  // first report makes an explosion.
  if (!m_Death.claim()) return;
  // The body leaves the physics world at once, so nothing touches the
  // barrel while it is being removed.
  sendMessage(framework::messages::DeactivateBodyMessage());
  requestBlast(*this, kFuelExplosionRadius, explosionTypeExplosionRed());
  removeFromProcessing();
}

}  // namespace grelk
