#pragma once
// The physics world's side: bodies, shapes and constraints entering and
// leaving it, the collision notices it sends, and the under-water switch
// that changes a body's gravity.
#include "framework/messages/Message.h"
#include "framework/messages/families/ComponentFamilies.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/messages/families/NoticeFamilies.h"

namespace framework::component {
class PhysicsComponent;
}  // namespace framework::component

namespace framework::messages {

using EnteredWaterMessage = ObjectStateMessage_base<14>;
using LeftWaterMessage = ObjectStateMessage_base<15>;

// Collision notices carry the other party: to the colliding entity (91), to
// the swimming component's height check (92), to the flying-object
// detection and the feeding component (100).
using CollisionMessage = CollisionEntityMessage_base<91>;
using SwimmingCollisionMessage = CollisionEntityMessage_base<92>;
using AiCollisionMessage = CollisionEntityMessage_base<100>;

// To an entity: its body leaves the physics world (120); a chunk's
// collision body unregisters before the chunk gets a new one (123).
using DeactivateBodyMessage = Message<120, kWorldMessage>;
using UnregisterBodyMessage = Message<123, kWorldMessage>;

// To the Physics container.
using AddShapeMessage = ComponentMessage<121, component::PhysicsComponent>;
using RemoveBodyMessage = ComponentMessage<122, component::PhysicsComponent>;
using AddBodyMessage = ComponentMessage<124, component::PhysicsComponent>;
using RemoveShapeMessage = ComponentMessage<125, component::PhysicsComponent>;
using AddConstraintMessage = ConstraintMessage<128>;
using RemoveConstraintMessage = ConstraintMessage<129>;

}  // namespace framework::messages
