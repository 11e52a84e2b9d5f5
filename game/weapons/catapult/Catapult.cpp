#include "game/weapons/catapult/Catapult.h"

#include "framework/components/ConnectWeakly.h"
#include "framework/NodeComponent.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/SelectionHook.h"
#include "game/items/production/RestResourcesComponent.h"
#include "game/weapons/catapult/DetectGrelksComponent.h"

namespace grelk {

namespace catapult {
const framework::Vector4d kUnit(1.0, 1.0, 1.0, 0.0);
const framework::Vector4d kNodeScale(0.2, 0.2, 0.2, 0.0);
const framework::Vector4d kBodySize(2.0, 1.0, 2.0, 0.0);
constexpr double kBodyMass = 500.0;
constexpr double kSelectionSize = 1.0;
constexpr int kThrowFirstFrame = 0;

std::shared_ptr<framework::Model> catapultModel() {
  return itemparts::modelOf(&ModelTable::modelCatapult, assets::meshCatapult);
}
}  // namespace catapult

Catapult::Catapult(const framework::Vector4d& position)
    : InventoryEntity(position, ITEM_CATAPULT, catapult::catapultModel(), catapult::kUnit, catapult::kUnit, nullptr) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

void Catapult::onInit() {
  using namespace catapult;
  const std::shared_ptr<framework::Entity> self = getSelf();
  m_Node.set(itemparts::addNode(*this, kNodeScale, getModel()));
  itemparts::addBoxBody(*this, kBodySize, kBodyMass);
  addComponent(std::make_shared<DetectGrelksComponent>(self, kDetectionRange));
  addSelectable(*this, kSelectionSize);
  addComponent(std::make_shared<RestResourcesComponent>(self, ITEM_CATAPULT));
  getInventory();
  framework::component::connectWeakly<framework::messages::DetectedMessage>(*this, &Catapult::handleDetectedMessage);
  setSceneType(CATAPULT);
}

void Catapult::onStart() {
  if (const NodePtr node = getNode()) node->setShadowMode(0, 2);
}

std::shared_ptr<InventoryComponent> Catapult::getInventory() { return m_Inventory.getOrMake(*this); }

std::shared_ptr<framework::Entity> Catapult::takeStone() {
  // Without an inventory there is nothing to take; none is made for it.
  const std::shared_ptr<InventoryComponent> inventory = m_Inventory.find(*this);
  return inventory ? inventory->takeItemOfType(ITEM_STONE) : nullptr;
}

void Catapult::handleDetectedMessage(const framework::messages::DetectedMessage& message) {
  namespace m = framework::messages;
  const std::shared_ptr<framework::Entity> target = message.getDetected();
  const NodePtr node = getNode();
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  // Everything a throw needs but the stone is looked at first, so that a
  // detection that cannot end in a throw costs no stone.
  if (!node || !target || !processing) return;
  const std::shared_ptr<framework::Entity> stone = takeStone();
  if (!stone) return;

  const framework::Vector4d targetPosition = target->getPosition();
  sendMessage(m::RotateToMessage(targetPosition, true));
  node->playAnimation(catapult::kThrowFirstFrame, assets::catapultThrowLastFrame, 0);

  const framework::Vector4d from = getPosition() + framework::Vector4d(0.0, kLaunchHeight, 0.0, 0.0);
  // Not normalised: the farther the target, the faster the stone.
  const framework::Vector4d velocity = targetPosition - from;
  if (stone->getStage() == framework::LifecycleHooks::Started) {
    launch(*stone, from, velocity);
    return;
  }
  // Inserted at once as a rule; should the processing have to queue it
  // (asked from inside one of its own walks), the stone flies once it is
  // in, rather than lying where it was made.
  const std::weak_ptr<framework::Entity> weakStone = stone;
  stone->addAddedHook([weakStone, from, velocity] {
    if (const auto added = weakStone.lock()) launch(*added, from, velocity);
  });
  processing->addEntityWithCallback(stone, framework::Processing::AddedCallback(), true);
}

void Catapult::launch(framework::Entity& stone, const framework::Vector4d& from, const framework::Vector4d& velocity) {
  namespace m = framework::messages;
  stone.sendMessage(m::MassMessage(kStoneMass));
  stone.sendMessage(m::PlaceBodyMessage(1.0, from));
  stone.sendMessage(m::VelocityMessage(1.0, velocity));
}

bool Catapult::save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  // The stones are kept whether or not the catapult has a node (a world
  // saved without graphics keeps them too).
  return m_Inventory.saveOwner(*this, prefix, map);
}

bool Catapult::load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  return m_Inventory.loadInto(*this, prefix, map);
}

std::shared_ptr<framework::Entity> createCatapult(const framework::Vector4d& position) {
  return std::make_shared<Catapult>(position);
}

}  // namespace grelk
