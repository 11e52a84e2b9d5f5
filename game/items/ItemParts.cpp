/*
 * Small building blocks that give an item entity its look, body and behaviour. The model and
 * material lookups prefer the shared asset handles and otherwise make a fresh object on each call.
 * The other helpers act on the entity passed in, and the node and the body take its position at
 * the moment of the call, so the position must be set first.
 */
#include "game/items/ItemParts.h"

#include "framework/Entity.h"
#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/Pickable.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/physics/BodyCreation.h"
#include "framework/rendering/Material.h"
#include "framework/rendering/Model.h"
#include "game/scene/GameAssetHandles.h"
#include "game/items/ItemAssetHandles.h"

namespace grelk::itemparts {

std::shared_ptr<framework::Model> modelOf(std::shared_ptr<framework::Model> ModelTable::*handle,
                                          const std::string& meshFile) {
  // The local shared pointer keeps the handle set alive between the test and the read of its
  // member.
  const std::shared_ptr<const GameAssetHandles> handles = itemAssetHandles();
  // The caller picks the table field through a pointer to member. An empty field falls through to
  // the plain model, just as a missing handle set does.
  if (handles && handles->models.*handle) return handles->models.*handle;
  return std::make_shared<framework::Model>(meshFile);
}

std::shared_ptr<framework::Material> materialOf(std::shared_ptr<framework::Material> GameMaterials::*handle,
                                                const std::string& texture, std::uint32_t kind) {
  const std::shared_ptr<const GameAssetHandles> handles = itemAssetHandles();
  if (handles && handles->materials.*handle) return handles->materials.*handle;
  return texture.empty() ? std::make_shared<framework::Material>(kind)
                         : std::make_shared<framework::Material>(texture, kind);
}

NodePtr addNode(framework::Entity& entity, const framework::Vector4d& scale,
                const std::shared_ptr<framework::Model>& model) {
  return createModelNodeFor(entity.getSelf(), entity.getPosition(), scale, model);
}

void addBoxBody(framework::Entity& entity, const framework::Vector4d& size, double mass) {
  entity.addComponent(createBoxPhysics(entity.getPosition(), size, mass, 1, 1));
}

void addPickable(framework::Entity& entity) {
  entity.addComponent(std::make_shared<framework::component::Pickable>(entity.getSelf()));
}

// The w component is left out: a size of (1, 2, 6) gives 9 / 3 = 3.
double meanOfSize(const framework::Vector4d& size) { return (size.x + size.y + size.z) / 3.0; }

void setFriction(framework::Entity& entity, double friction) {
  entity.sendMessage(framework::messages::FrictionMessage(friction, framework::Vector4d(0.0, 1.0, 0.0, 0.0)));
}

}  // namespace grelk::itemparts
