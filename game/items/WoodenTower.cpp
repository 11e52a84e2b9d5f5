#include "game/items/WoodenTower.h"

#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/GlowComponent.h"
#include "framework/components/SoundComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/physics/BodyCreation.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/ReminderComponent.h"
#include "game/items/RestResourcesHook.h"
#include "game/items/PreviewHook.h"
#include "game/items/SelectionHook.h"

namespace grelk {

namespace wooden_tower {
const framework::Vector4d kTowerScale(0.06, 0.06, 0.06, 0.0);
const framework::Vector4d kGlowOffset(0.0, 0.93, 0.0, 0.0);
const framework::Vector4d kGlowScale(0.04, 0.04, 0.04, 0.0);
// The body stands on the ground: its centre is raised by 0.4.
const framework::Vector4d kBodyOffset(0.0, 0.4, 0.0, 0.0);
const framework::Vector4d kBodySize(0.6, 1.0, 0.6, 0.0);
constexpr double kSelectionSize = 0.7;

std::shared_ptr<framework::Model> towerModel() {
  return itemparts::modelOf(&ModelTable::modelWoodenTower, assets::meshTowerWooden);
}
}  // namespace wooden_tower

WoodenTower::WoodenTower(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
                         bool placing)
    : framework::Entity(position, processing), m_Placing(placing) {
  setSceneType(placing ? PLACEMENT_PREVIEW : WOODEN_STOREHOUSE);
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

void WoodenTower::onInit() {
  using namespace wooden_tower;
  // A storehouse at the origin has no node (and so no glow).
  if (!(getPosition() == framework::Vector4d())) m_Node.set(itemparts::addNode(*this, kTowerScale, towerModel()));
  if (m_Placing.load()) {
    setSceneType(PLACEMENT_PREVIEW);
    return;
  }
  const NodePtr node = getNode();
  if (!node) return;
  const NodePtr glow = createModelNode(getPosition() + kGlowOffset, kGlowScale,
                                       itemparts::modelOf(&ModelTable::modelSphereYellow, assets::meshSphere));
  if (!glow) return;
  node->addSubComponent(glow);
  m_GlowNode.set(glow);
}

void WoodenTower::onStart() {
  if (!m_Placing.load()) {
    addComponents();
    if (const NodePtr node = getNode()) node->setShadowMode(0, 2);
    return;
  }
  // Setting the preview down is heard first, then the ghost makes the node
  // translucent and has the player hold it.
  std::weak_ptr<framework::Entity> weak = getSelf();
  keepConnection(connect<framework::messages::PlacePreviewMessage>(
      [weak](const framework::messages::PlacePreviewMessage& message) {
        if (auto self = std::static_pointer_cast<WoodenTower>(weak.lock())) self->onPlaced(message);
      }));
  addPlacementPreview(*this, getNode(), PreviewKind::Carried);
}

void WoodenTower::addComponents() {
  using namespace wooden_tower;
  std::shared_ptr<framework::Entity> self = getSelf();
  addComponent(createBoxPhysics(getPosition() + kBodyOffset, kBodySize, 0.0, 1, 1));
  // Around the tower's body, above the ground it stands on.
  addSelectable(*this, kSelectionSize, kBodyOffset);
  getInventory();
  addComponent(makeReminderComponent(self, framework::messages::StorehouseMessage(self)));
  addComponent(std::make_shared<framework::component::GlowComponent>(self, getGlowNode()));
  addComponent(std::make_shared<framework::component::SoundComponent>());
  addRestResources(*this, ITEM_WOODEN_STOREHOUSE);
  setSceneType(WOODEN_STOREHOUSE);
}

void WoodenTower::onPlaced(const framework::messages::PlacePreviewMessage&) {
  // Only the first 52 builds; the exchange makes a second one do nothing,
  // whatever thread it comes from.
  if (!m_Placing.exchange(false)) return;
  const NodePtr node = getNode();
  if (node) {
    // The preview's translucent look gives way to the model's own.
    const std::shared_ptr<framework::Model> model = wooden_tower::towerModel();
    for (int layer = 0; layer < 4; ++layer) node->setMaterial(model->getMaterial(layer), layer);
  }
  addComponents();
  if (node) node->setShadowMode(0, 2);
  const framework::Vector4d zero;
  sendMessage(framework::messages::SoundMessage("audio/wood_chop.wav", 200, zero, zero, zero));
}

std::shared_ptr<InventoryComponent> WoodenTower::getInventory() { return m_Inventory.getOrMake(*this); }

bool WoodenTower::save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  return m_Inventory.saveOwner(*this, prefix, map);
}

bool WoodenTower::load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  return m_Inventory.loadInto(*this, prefix, map);
}

std::shared_ptr<framework::Entity> createWoodenStorehouse(const framework::Vector4d& position) {
  return std::make_shared<WoodenTower>(position, nullptr, true);
}

}  // namespace grelk
