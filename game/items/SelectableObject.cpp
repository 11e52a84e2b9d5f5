#include "game/items/SelectableObject.h"

#include "framework/NodeComponent.h"
#include "game/items/SelectionHook.h"

namespace grelk {

SelectableObject::SelectableObject(const framework::Vector4d& position, const std::shared_ptr<framework::Model>& model,
                                   const framework::Vector4d& scale, const framework::Vector4d& size, double mass,
                                   const std::shared_ptr<framework::Processing>& processing)
    : framework::Entity(position, processing), m_Model(model), m_Scale(scale), m_Size(size), m_Mass(mass) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

void SelectableObject::onInit() {
  m_Node.set(itemparts::addNode(*this, m_Scale, m_Model));
  itemparts::addBoxBody(*this, m_Size, m_Mass);
  addSelectable(*this, 2.0 * itemparts::meanOfSize(m_Scale));
  if (m_Mass > 0.0) itemparts::addPickable(*this);
}

void SelectableObject::onStart() {
  if (const NodePtr node = getNode()) node->setShadowMode(4, 2);
  // A body without mass never moves, so only a loose one needs friction.
  if (m_Mass > 0.0) itemparts::setFriction(*this, 5.0);
}

}  // namespace grelk
