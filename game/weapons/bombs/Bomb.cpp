/*
 * Builds a thrown bomb from its size and turns the first health report into an explosion. The
 * constructor only stores values and registers two hooks; the init hook attaches the components
 * and listens for health reports, and the start hook sends the messages that set the bomb moving.
 * The same size gives the body its measures at the beginning and the blast its radius at the end.
 */
#include "game/weapons/bombs/Bomb.h"

#include "framework/Gamestate.h"
#include "framework/NodeComponent.h"
#include "framework/components/Health.h"
#include "framework/components/SoundComponent.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/PhysicsComponent.h"
#include "framework/physics/BodyCreation.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/weapons/bombs/BombLooks.h"
#include "game/weapons/bombs/BombSounds.h"
#include "game/weapons/explosions/Explosion.h"

namespace grelk {

namespace Bomb_cpp {
constexpr float kMinimumRadius = 0.4f;
constexpr double kFriction = 5.0;
constexpr double kLaunchFactor = 5.0;
constexpr double kHealth = 100.0;
}  // namespace Bomb_cpp

// Size 0.5 gives 0.25, 0.4, 2.5 and 1.0 in the order returned: the physics radius is raised to the
// minimum, the mass still comes from 0.25. From size 0.8 upwards both radii agree.
BombDimensions bombDimensions(double size) {
  const float r = float(size * 0.5);
  // The mass is taken before the minimum radius applies.
  return {size * 0.5, r < Bomb_cpp::kMinimumRadius ? Bomb_cpp::kMinimumRadius : r, r * 10.0f, size * 2.0};
}

Bomb::Bomb(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
           const double& size, const framework::Vector4d& launch)
    : framework::Entity(position, processing),
      m_Size(size),
      m_Material(bomblooks::bombMaterial()),
      m_ExplosionType(explosionTypeExplosion1()),
      m_Launch(launch) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

Bomb::~Bomb() = default;

void Bomb::onInit() {
  const BombDimensions d = bombDimensions(m_Size);
  // The node may be null; the bomb then goes without a visible shape but still gets its body,
  // health and sound.
  m_Node = createSphereNode(getPosition(), 16, nullptr, d.nodeRadius);
  if (m_Node) addComponent(m_Node);
  addComponent(createSpherePhysics(d.physicsRadius, getPosition(), d.mass, 1, 1));
  addComponent(std::make_shared<framework::component::Health>(getSelf(), false, false, Bomb_cpp::kHealth,
                                                              Bomb_cpp::kHealth));
  addComponent(std::make_shared<framework::component::SoundComponent>());
  if (m_Node) m_Node->setMaterial(m_Material, 0);
  connect<framework::messages::HealthReportMessage>(
      [this](const framework::messages::HealthReportMessage& m) { explode(m); });
  setSceneType(WEAPON_BOMB);
}

// Friction is set before the launch velocity is sent, so it is in place when the bomb starts to
// move.
void Bomb::onStart() {
  if (m_Node) m_Node->setShadowMode(0, 2);
  sendMessage(framework::messages::FrictionMessage(Bomb_cpp::kFriction, framework::Vector4d(0.0, 1.0, 0.0, 0.0)));
  playThrowSound(*this);
  sendMessage(framework::messages::VelocityMessage(Bomb_cpp::kLaunchFactor, m_Launch));
}

// The content of the report is not read, so the amount of health left plays no part.
void Bomb::explode(const framework::messages::HealthReportMessage&) {
  // Any report explodes it, but only the first: more can come (from the
  // physics thread) before the processing has removed the bomb.
  if (!m_Death.claim()) return;
  sendMessage(framework::messages::DeactivateBodyMessage());
  // The blast takes its place from the bomb, so it is added before the bomb is removed.
  addBlastAt(*this, bombDimensions(m_Size).explosionRadius, m_ExplosionType);
  removeFromProcessing();
}

}  // namespace grelk
