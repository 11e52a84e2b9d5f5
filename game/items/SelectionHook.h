#pragma once
// The highlight an object shows while the player's view ray selects it. The
// component lives in the player's module, which is built on this one, so
// the program entry plugs its maker in here (a function that makes the
// component for an entity and a size). Until it does, objects are made
// without it and show no highlight.
//
// The component also marks its entity as something the player may pick up
// on contact (the inventory looks for the mark, ViewRaySelectable, beside
// the pickable marker).
#include <functional>
#include <memory>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
namespace component {
class Component;
}
}  // namespace framework

namespace grelk {

// Carried by the selection component, so that this module can recognise it.
class ViewRaySelectable {
 public:
  virtual ~ViewRaySelectable() = default;
};

// The offset places the highlight's centre from the entity's position: an
// object whose position is its foot (a storehouse) is surrounded, not cut
// in half by the floor.
using SelectableMaker = std::function<std::shared_ptr<framework::component::Component>(
    const std::shared_ptr<framework::Entity>& owner, double size, const framework::Vector4d& offset)>;

// Returns the maker set before; an empty one makes nothing again.
SelectableMaker setSelectableMaker(SelectableMaker maker);
// Adds the selection highlight of that size to the entity, when a maker is
// set, centred at the entity's position plus the offset.
void addSelectable(framework::Entity& entity, double size, const framework::Vector4d& offset = framework::Vector4d());
// True when the entity carries the selection highlight.
bool hasSelectable(const framework::Entity& entity);

}  // namespace grelk
