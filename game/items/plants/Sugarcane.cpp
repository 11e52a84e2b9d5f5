/*
 * Runs the sugarcane plant from creation to felling. The constructor sets the scene type and adds
 * two hooks: the init hook subscribes to the destroyed message and attaches node, body and
 * producers, and the start hook sets the node's shadow mode. When the destroyed message arrives,
 * the node is taken off and sugars are added to the plant's own processing.
 */
#include "game/items/plants/Sugarcane.h"

#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/production/ProduceItemsComponent.h"

namespace grelk {

namespace sugarcane {
const framework::Vector4d kScale(0.1, 0.1, 0.1, 0.0);
const framework::Vector4d kBox(1.0, 2.0, 1.0, 0.0);
constexpr double kSugarValue = 5.0;
// Handed to the sapling's creator, which uses it as the mass.
constexpr double kSaplingValue = 1.0;

// The offset is relative to the plant; addComponents turns it into a fixed world position.
struct Producer {
  InventoryItemType type;
  double interval;
  double value;
  framework::Vector4d offset;
};
// The two sugar rows fire from 101 and 151 seconds on. Both count the same scene type against the
// same limit, so a world full of it stops both.
const Producer kProducers[] = {
    {ITEM_SUGAR, 100.0, kSugarValue, framework::Vector4d(0.0, 1.5, -1.0, 0.0)},
    {ITEM_SUGARCANE_SAPLING, 200.0, kSaplingValue, framework::Vector4d(0.5, 1.5, 1.0, 0.0)},
    {ITEM_SUGAR, 150.0, kSugarValue, framework::Vector4d(-1.0, 1.5, 0.0, 0.0)},
};
// A felled plant falls apart into two pairs of sugars, the second pair this
// much higher (and, for its second sugar, along z).
constexpr double kSugarStep = 0.5;
}  // namespace sugarcane

Sugarcane::Sugarcane(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing)
    : framework::Entity(position, processing) {
  // Shares the food palm's scene type, so code that needs to know which plant it has must check
  // the class.
  setSceneType(PALM);
  // Plain pointers: the hook list and the dispatcher belong to this entity.
  getHooks().addInitHook([this] { addComponents(); });
  getHooks().addStartHook([this] { onStarted(); });
}

bool Sugarcane::save(const std::string&, std::shared_ptr<framework::data::DataMap>&) { return true; }
bool Sugarcane::load(const std::string&, std::shared_ptr<framework::data::DataMap>&) { return true; }

void Sugarcane::addComponents() {
  connect<framework::messages::DestroyedMessage>(
      [this](const framework::messages::DestroyedMessage& m) { onDestroyed(m); });
  m_Node.set(itemparts::addNode(*this, sugarcane::kScale,
                                itemparts::modelOf(&ModelTable::modelSugarPlant, assets::meshSugarPlant)));
  itemparts::addBoxBody(*this, sugarcane::kBox, 0.0);
  const auto self = getSelf();
  for (const sugarcane::Producer& p : sugarcane::kProducers)
    addComponent(
        std::make_shared<ProduceItemsComponent>(self, p.type, getPosition() + p.offset, p.interval, p.value));
}

void Sugarcane::onStarted() {
  // addComponents fills the node; if none is held, there is nothing to set.
  if (const NodePtr node = getNode()) node->setShadowMode(0, 2);
}

// The plant stays: whoever fells it removes it.
void Sugarcane::onDestroyed(const framework::messages::DestroyedMessage&) {
  // Takes away only the visible part; the entity itself is left in place.
  if (const NodePtr node = getNode()) removeComponent(node);
  const auto processing = getProcessing();
  // Without a processing there is no world to put the sugars in.
  if (!processing) return;
  framework::Vector4d p = getPosition();
  // The offset d is 0 in the first pass and 0.5 in the second. For a plant at (0, 0, 0), two
  // sugars start at (0, 0, 0), the third at (0, 0.5, 0) and the fourth at (0, 0.5, 0.5).
  for (int i = 0; i < 2; ++i) {
    const double d = sugarcane::kSugarStep * i;
    p.y += d;
    // If the factory gives no entity, this sugar is skipped and the others are still tried.
    if (auto sugar = InventoryFactory::createEntity(ITEM_SUGAR, 0.0, p)) processing->addEntity(sugar);
    p.z += d;
    if (auto sugar = InventoryFactory::createEntity(ITEM_SUGAR, 0.0, p)) processing->addEntity(sugar);
  }
}

}  // namespace grelk
