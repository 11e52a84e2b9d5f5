/*
 * Sets the dirt bomb up in two hooks and then lets messages drive it. The init hook makes the
 * node, the health, the sound and the subscriptions; the start hook gives the node its look and
 * begins the ageing. There is no physics body until a drop or a throw asks createPhysics for one,
 * and storing the bomb takes it off again. Health reports are weighed against the thrown and
 * stored flags, and those that pass end in one blast and the removal of the entity.
 */
#include "game/weapons/bombs/DirtBomb.h"

#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/Health.h"
#include "framework/components/OldAgeComponent.h"
#include "framework/components/Pickable.h"
#include "framework/components/SoundComponent.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/physics/BodyCreation.h"
#include "framework/platform/Logging.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemTypes.h"
#include "game/items/SelectionHook.h"
#include "game/weapons/bombs/BombLooks.h"
#include "game/weapons/bombs/BombSounds.h"
#include "game/weapons/explosions/Explosion.h"

namespace grelk {

namespace DirtBomb_cpp {
constexpr double kHealth = 10.0;
constexpr std::int32_t kOldAge = 100;
constexpr std::int32_t kLifetime = 102;
constexpr double kFriction = 15.0;
// The sphere of a robot's bomb; the registry's grows by three quarters.
const framework::Vector4d kRobotScale(0.2, 0.2, 0.2, 0.0);
// Not the edges of a box: x is the base of the sphere's radius and y the base of its mass. So a
// pickable bomb has radius 0.6 * 0.8 = 0.48, a thrown one 0.6 * 1.25 = 0.75, and both weigh 0.6 *
// 100 = 60.
const framework::Vector4d kBody(0.6, 0.6, 0.6, 0.0);
}  // namespace DirtBomb_cpp

// Only registers hooks, because the set-up needs getSelf(), and no shared pointer owns the object
// while its constructor runs. The scale is kept here too, since it sizes both the node and the
// blast; the body vector is first read in createPhysics.
BombInventory::BombInventory(const framework::Vector4d& position, const framework::Vector4d& scale,
                             const framework::Vector4d& body, std::shared_ptr<framework::Model> model)
    : InventoryEntity(position, ITEM_DIRT_BOMB, model, scale, body, nullptr), m_Scale(scale), m_Body(body) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

BombInventory::~BombInventory() = default;

std::shared_ptr<framework::component::PhysicsComponent> BombInventory::getPhysics() const {
  std::lock_guard<std::mutex> lock(m_PartsLock);
  return m_Physics;
}

// The material and the explosion type are set before the subscriptions, because a handler may run
// on another thread as soon as it is connected.
void BombInventory::onInit() {
  m_Material = bomblooks::dirtBombMaterial();
  m_ExplosionType = explosionTypeExplosion1();
  setSceneType(BOMB_BROWN);
  NodePtr node = createModelNodeFor(getSelf(), getPosition(), m_Scale, getModel());
  {
    std::lock_guard<std::mutex> lock(m_PartsLock);
    m_Node = node;
  }
  addComponent(std::make_shared<framework::component::Health>(getSelf(), false, false, DirtBomb_cpp::kHealth,
                                                              DirtBomb_cpp::kHealth));
  addComponent(std::make_shared<framework::component::SoundComponent>());
  namespace m = framework::messages;
  connect<m::ThrownMessage>([this](const m::ThrownMessage& message) { throwBomb(message); });
  connect<m::HealthReportMessage>([this](const m::HealthReportMessage& message) { handleHealth(message); });
  connect<m::DropHeldMessage>([this](const m::DropHeldMessage&) { makePickable(); });
  connect<m::ThrowHeldMessage>([this](const m::ThrowHeldMessage&) { makePickable(); });
  connect<m::OldAgeMessage>([this](const m::OldAgeMessage& message) { handleAged(message); });
  connect<TakenIntoInventoryMessage>([this](const TakenIntoInventoryMessage& message) { handleStored(message); });
}

// Works on a copy of the node pointer, so the calls on the node run without the lock held. The
// ageing component is added here, so its time cannot begin before the start hook and is not
// restarted by a drop or a throw.
void BombInventory::onStart() {
  NodePtr node;
  {
    std::lock_guard<std::mutex> lock(m_PartsLock);
    node = m_Node;
  }
  // Without a node it never ages (as before: no look to change).
  if (!node) return;
  node->setShadowMode(0, 2);
  node->setMaterial(m_Material, 0);
  addComponent(std::make_shared<framework::component::OldAgeComponent>(getSelf(), DirtBomb_cpp::kOldAge,
                                                                        DirtBomb_cpp::kLifetime));
}

// Only the swap of the pointers happens under the lock; removing and adding run outside it. The
// mutex is not recursive, so a call back into getPhysics from either of them would otherwise block
// for good.
void BombInventory::createPhysics(double factor, const framework::Vector4d& offset) {
  std::shared_ptr<framework::component::PhysicsComponent> body =
      createSpherePhysics(bodyRadius(factor), getPosition() + offset, bodyMass(), 1, 1);
  std::shared_ptr<framework::component::PhysicsComponent> earlier;
  {
    std::lock_guard<std::mutex> lock(m_PartsLock);
    earlier = m_Physics;
    m_Physics = body;
  }
  // One body at a time: the one of an earlier drop or throw leaves the
  // entity (and so the physics world) instead of staying behind.
  if (earlier) removeComponent(earlier);
  addComponent(body);
  sendMessage(framework::messages::FrictionMessage(DirtBomb_cpp::kFriction, framework::Vector4d(0.0, 1.0, 0.0, 0.0)));
}

void BombInventory::throwBomb(const framework::messages::ThrownMessage& message) {
  playThrowSound(*this);
  framework::Vector4d direction = message.getVector();
  // With w at zero the offset leaves the position's own w alone. Normalising makes the new body
  // start one unit along the throw, however long the thrown vector is.
  direction.w = 0.0;
  createPhysics(kThrownRadiusFactor, direction.normalize());
  // Set last, so a report that comes in while the body is still being made is judged as one for a
  // bomb not yet thrown.
  m_Thrown.store(true);
}

// Serves both DropHeldMessage and ThrowHeldMessage. The body sits right at the entity's position,
// and the scene type set at the end is the one under which a lying bomb is saved.
void BombInventory::makePickable() {
  createPhysics(kPickableRadiusFactor, framework::Vector4d(0.0, 0.0, 0.0, 0.0));
  addComponent(std::make_shared<framework::component::Pickable>(getSelf()));
  addSelectable(*this, 1.0);
  setSceneType(DIRT_BOMB_TOOL);
}

// Changes only the look and the scene type. The flags, the body and the health stay as they are,
// so an aged bomb can still explode; scene type 0 takes it out of the kind that is saved.
void BombInventory::handleAged(const framework::messages::OldAgeMessage&) {
  NodePtr node;
  {
    std::lock_guard<std::mutex> lock(m_PartsLock);
    node = m_Node;
  }
  if (node) node->setMaterial(bomblooks::agedMaterial(), 0);
  setSceneType(0);
}

void BombInventory::handleStored(const TakenIntoInventoryMessage&) {
  std::shared_ptr<framework::component::PhysicsComponent> body;
  {
    // Taken off: a later drop makes a new body and has none to remove.
    std::lock_guard<std::mutex> lock(m_PartsLock);
    body = std::move(m_Physics);
  }
  // Empty for a bomb that was stored without ever being dropped or thrown. The scene type then
  // goes back to the held one, so a stored bomb no longer counts as lying in the world.
  if (body) removeComponent(body);
  setSceneType(BOMB_BROWN);
  m_Stored.store(true);
}

void BombInventory::handleHealth(const framework::messages::HealthReportMessage& message) {
  const double value = message.getValue();
  GRELK_DEBUG("Health for bomb, value: " << value << " , fullValue: " << message.getMaximum());
  // For a bomb not yet thrown, a report of 4 out of 10 changes nothing and one of 0 explodes it.
  // Once it is thrown, a report of 9 is enough. The stored flag outweighs both, even at 0.
  if (m_Stored.load() || (!m_Thrown.load() && value > 0.0)) {
    GRELK_DEBUG("Bomba eksploderer ikke");
    return;
  }
  explode();
}

void BombInventory::explode() {
  // Reports keep coming from the physics thread until the removal is done:
  // only the first one blows the bomb up.
  if (!m_Death.claim()) return;
  sendMessage(framework::messages::DeactivateBodyMessage());
  sendMessage(framework::messages::ReleaseObjectIdMessage(getKey()));
  // Asked for before the removal, while this entity still has its place in the world. The default
  // type stands in when the init hook left none.
  addBlastAt(*this, explosionRadius(), m_ExplosionType ? m_ExplosionType : explosionTypeExplosion1());
  removeFromProcessing();
}

std::shared_ptr<BombInventory> createBombInventory(const framework::Vector4d& position) {
  return std::make_shared<BombInventory>(position, DirtBomb_cpp::kRobotScale, DirtBomb_cpp::kBody,
                                         bomblooks::modelDirtBomb());
}

std::shared_ptr<framework::Entity> createBombInventoryItem(const framework::Vector4d& position) {
  // Adds three quarters of the robot's scale to itself: 0.2 / 4 * 3 = 0.15, so 0.35 on each axis,
  // while w stays 0. The body is not scaled, so only the look and the blast are larger than a
  // robot's bomb.
  const framework::Vector4d scale = DirtBomb_cpp::kRobotScale + DirtBomb_cpp::kRobotScale / 4.0 * 3.0;
  return std::make_shared<BombInventory>(position, scale, DirtBomb_cpp::kBody, bomblooks::modelDirtBomb());
}

}  // namespace grelk
