// Moving the player on request (teleport, portals, respawn) and the two
// terrain edits the drill makes at the player's aim point. Every move goes
// out as messages to the player's own dispatcher, so the entity, its body
// and its scene nodes (which post their changes to the render thread) all
// follow; the grid's edits go through the Processing.
#include "framework/PhysicsComponent.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "game/items/objects/Portal.h"
#include "game/player/Player.h"

namespace grelk {

namespace PlayerMoves_cpp {

const framework::Vector4d kPortalLift(0.0, 0.95, 0.0, 0.0);
constexpr double kRespawnHeal = 1.0;
constexpr double kBuildRadius = 1.2;
// Squared: the player never fills the terrain around itself.
constexpr double kLeastBuildDistanceSquared = 1.5;
constexpr double kDigRadius = 1.0;
constexpr const char* kFillSound = "audio/food_drop.wav";
constexpr std::int32_t kFillSoundIntervalMs = 200;
constexpr const char* kDigSound = "audio/dig.wav";
constexpr std::int32_t kDigSoundIntervalMs = 10;

framework::messages::SoundMessage playerSound(const char* name, std::int32_t intervalMs) {
  return framework::messages::SoundMessage(name, intervalMs, framework::Vector4d(), framework::Vector4d(),
                                           framework::Vector4d());
}

}  // namespace PlayerMoves_cpp

void Player::teleport(const Vector& target) {
  // A body taken out of the simulation waits for the terrain at its new
  // place before it wakes, so the player does not fall through ground that
  // is not built yet.
  deactivateBody();
  sendMessage(framework::messages::PositionMessage(1.0, target));
  sendMessage(framework::messages::VelocityMessage(0.0, Vector()));
}

void Player::onTeleportToPortal(const TeleportToPortalMessage& message) {
  const std::shared_ptr<Portal> portal = message.getPortal();
  if (!portal) return;
  teleport(portal->getPosition() + PlayerMoves_cpp::kPortalLift);
  sendToProcessing(TeleportedMessage());
}

void Player::respawn() {
  teleport(Vector(m_StartPosition.x, m_StartPosition.y, m_StartPosition.z, 0.0));
  sendMessage(framework::messages::HealMessage(PlayerMoves_cpp::kRespawnHeal));
  m_Dead.store(false);
  sendToProcessing(framework::messages::RespawnedMessage());
}

void Player::editTerrainAtAimPoint() {
  using namespace PlayerMoves_cpp;
  if (!m_Aiming.load()) return;
  const Vector aimPoint = getAimPoint();
  const Vector d = aimPoint - getPosition();
  if (d.x * d.x + d.y * d.y + d.z * d.z <= kLeastBuildDistanceSquared) return;
  sendToProcessing(framework::messages::FillTerrainMessage(kBuildRadius, aimPoint));
  sendMessage(playerSound(kFillSound, kFillSoundIntervalMs));
}

void Player::editTerrainAtHitPoint() {
  using namespace PlayerMoves_cpp;
  Vector hitPoint;
  {
    std::lock_guard<std::mutex> lock(m_AimLock);
    if (!m_Aiming.load()) return;
    hitPoint = m_Aim.aimPoint;
  }
  sendMessage(playerSound(kDigSound, kDigSoundIntervalMs));
  sendToProcessing(framework::messages::CarveTerrainMessage(kDigRadius, hitPoint));
}

}  // namespace grelk
