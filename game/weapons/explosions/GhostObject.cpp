/*
 * Gives the entity its sphere body at init and measures its age in each update. The age counts
 * from construction, not from init, so a wait before the first update shortens the time the sphere
 * can be touched.
 */
#include "game/weapons/explosions/GhostObject.h"

#include "framework/Clock.h"
#include "framework/PhysicsComponent.h"
#include "framework/physics/BodyCreation.h"
#include "game/entities/SceneType.h"
#include "game/weapons/explosions/ExplosionTiming.h"

namespace grelk {

GhostObject::GhostObject(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
                         const double& radius)
    : framework::Entity(position, processing), m_Radius(radius), m_CreationTime(framework::getElapsedSeconds()) {
  setSceneType(WEAPON_GHOST);
  getHooks().addInitHook([this] { onInit(); });
}

void GhostObject::onInit() { addComponent(createSpherePhysics(m_Radius, getPosition(), 0.0, 1, 1)); }

void GhostObject::update() {
  // At exactly 500 ms the sphere still stands; 501 is the first whole millisecond that ends it.
  if (elapsedMilliseconds(m_CreationTime, framework::getElapsedSeconds()) <= kGhostLifeMs) return;
  m_Ended.store(true);
  removeFromProcessing();
}

}  // namespace grelk
