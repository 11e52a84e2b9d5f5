#include "game/items/BuildingPiece.h"

#include "framework/NodeComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemParts.h"
#include "game/items/ReminderComponent.h"
#include "game/items/SelectionHook.h"

namespace grelk {

namespace BuildingPiece_cpp {
// How often a loose piece reminds the gatherers of itself, in seconds.
constexpr std::int32_t kReminderInterval = 50;
}  // namespace BuildingPiece_cpp

BuildingPiece::BuildingPiece(const framework::Vector4d& position, std::int64_t itemType,
                             const framework::Vector4d& scale, const framework::Vector4d& size, double mass,
                             const std::shared_ptr<framework::Processing>& processing,
                             const std::shared_ptr<framework::Model>& model)
    : InventoryEntity(position, itemType, model, scale, size, processing), m_Mass(mass) {
  // Set here as well as kept: the instance in an inventory slot, which is
  // never initialised, reports its kind too.
  setSceneType(PLAIN_ITEM);
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

void BuildingPiece::onInit() {
  connect<framework::messages::MassMessage>(
      [this](const framework::messages::MassMessage& message) { m_Mass.store(message.getMass()); });
  m_Node.set(itemparts::addNode(*this, getScale(), getModel()));
  const double mass = getMass();
  itemparts::addBoxBody(*this, getSize(), mass);
  addSelectable(*this, itemparts::meanOfSize(getSize()));
  addComponent(std::make_shared<ReminderComponent<framework::messages::ItemAvailableMessage>>(
      getSelf(), BuildingPiece_cpp::kReminderInterval, framework::messages::ItemAvailableMessage(getSelf())));
  if (mass > 0.0) itemparts::addPickable(*this);
  setSceneType(PLAIN_ITEM);
}

void BuildingPiece::onStart() {
  if (const NodePtr node = getNode()) node->setShadowMode(4, 2);
  itemparts::setFriction(*this, 5.0);
}

}  // namespace grelk
