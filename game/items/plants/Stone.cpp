/*
 * Builds a stone whose value serves as its mass. createStoneEntity draws one of two models, and
 * the constructor stores the mass and adds an init hook. The hook then attaches the node, a box
 * body, the selection, a repeated availability message and, for a stone with mass, the ability to
 * be picked up.
 */
#include "game/items/plants/Stone.h"

#include "framework/NodeComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/platform/Random.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/ReminderComponent.h"
#include "game/items/SelectionHook.h"

namespace grelk {

namespace stone {
const framework::Vector4d kUnit(1.0, 1.0, 1.0, 0.0);
const framework::Vector4d kScale(0.2, 0.2, 0.2, 0.0);
const framework::Vector4d kBox(0.4, 0.2, 0.4, 0.0);
constexpr double kSelectionSize = 0.4;
}  // namespace stone

Stone::Stone(double value, const framework::Vector4d& position, const std::shared_ptr<framework::Model>& model)
    : InventoryEntity(position, ITEM_STONE, model, stone::kUnit, stone::kUnit, nullptr), m_Mass(value) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { addComponents(); });
}

// Reports success without touching the map, so neither mass nor model is kept.
bool Stone::save(const std::string&, std::shared_ptr<framework::data::DataMap>&) { return true; }
bool Stone::load(const std::string&, std::shared_ptr<framework::data::DataMap>&) { return true; }

void Stone::addComponents() {
  m_Node.set(itemparts::addNode(*this, stone::kScale, getModel()));
  // m_Mass is set in the constructor, before the hook can run, and is const, so the body and the
  // check below see the same value.
  itemparts::addBoxBody(*this, stone::kBox, m_Mass);
  addSelectable(*this, stone::kSelectionSize);
  const auto self = getSelf();
  addComponent(std::make_shared<ReminderComponent<framework::messages::ItemAvailableMessage>>(
      self, kReminderInterval, framework::messages::ItemAvailableMessage(self)));
  // A stone from a mine is made with 5 and passes; one made with 0 gets its body but no pickable
  // part.
  if (m_Mass > 0.0) itemparts::addPickable(*this);
  setSceneType(STONE);
}

std::shared_ptr<framework::Entity> createStoneEntity(const framework::Vector4d& position, double value) {
  // The remainder decides the look: a draw of 4 gives the first model, 7 the second.
  const bool even = framework::platform::random() % 2 == 0;
  auto model = even ? itemparts::modelOf(&ModelTable::modelStone1, assets::meshStone1)
                    : itemparts::modelOf(&ModelTable::modelStone2, assets::meshStone2);
  return std::make_shared<Stone>(value, position, model);
}

}  // namespace grelk
