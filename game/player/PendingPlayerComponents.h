#pragma once
// The player's components that are built outside this folder: walking and
// flying with fuel, the hint display, the energy refill and the camera.
// Each maker returns the component for the owner, or null while it is not
// connected yet; the assembly skips a null one.
#include <memory>

namespace framework {
class Entity;
namespace component {
class Component;
}
}  // namespace framework

namespace grelk::pending {

using ComponentPtr = std::shared_ptr<framework::component::Component>;
using EntityPtr = std::shared_ptr<framework::Entity>;

ComponentPtr makePlayerFlyComponent(const EntityPtr& owner);
ComponentPtr makeHelpTextComponent(const EntityPtr& owner);
ComponentPtr makeRefillEnergyComponent(const EntityPtr& owner);
ComponentPtr makeCameraComponent(const EntityPtr& owner);

}  // namespace grelk::pending
