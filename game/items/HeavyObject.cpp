/*
 * Builds the log in two steps: the constructor stores the values and registers the hooks, the init
 * hook adds node, box body and scene type, and the start hook then adjusts shadow and friction.
 */
#include "game/items/HeavyObject.h"

#include "framework/NodeComponent.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemParts.h"

namespace grelk {

// The model is fetched here and not in onInit(), so getModel() can answer before the hooks run.
HeavyObject::HeavyObject(const framework::Vector4d& position, const framework::Vector4d& scale,
                         const framework::Vector4d& size, const std::shared_ptr<framework::Processing>& processing,
                         double mass)
    : framework::Entity(position, processing),
      m_Scale(scale),
      m_Size(size),
      m_Model(itemparts::modelOf(&ModelTable::modelWoodLog, assets::meshWoodLog)),
      m_Mass(mass) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

void HeavyObject::onInit() {
  m_Node.set(itemparts::addNode(*this, m_Scale, m_Model));
  itemparts::addBoxBody(*this, m_Size, m_Mass);
  setSceneType(WOOD_LOG);
}

// Without a node only the shadow mode is skipped; the friction is still set.
void HeavyObject::onStart() {
  if (const NodePtr node = getNode()) node->setShadowMode(0, 2);
  itemparts::setFriction(*this, 15.0);
}

}  // namespace grelk
