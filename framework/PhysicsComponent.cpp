/*
 * Destroying a body drops only its own shares in its children; a child held elsewhere lives on.
 */
#include "framework/PhysicsComponent.h"

namespace framework::component {

PhysicsComponent::~PhysicsComponent() { m_Children.clear(); }

}  // namespace framework::component
