#include "game/player/Player.h"

#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/Processing.h"
#include "framework/data/DataMap.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/player/CameraComponent.h"

namespace grelk {

Player::Player(const Vector& position, double mass, const std::shared_ptr<framework::Processing>& processing,
               const std::string& playerFile)
    : Entity(position, processing),
      // Bound, and read only by loadPlayerFile: a damaged file is said once.
      m_PlayerFile(std::make_shared<framework::data::DataMap>()),
      m_Mass(mass),
      m_HealthMax(mass * mass),
      m_StartPosition(position) {
  m_PlayerFile->bindFile(playerFile);
  // The hook lives in the entity's own hook list, so it never outlives us.
  getHooks().addInitHook([this] { addComponents(); });
  // Not one of a chunk's entities: area queries skip the player and
  // clearing the world keeps it.
  setExcluded(true);
}

Player::~Player() {
  std::lock_guard<std::mutex> lock(m_PartsLock);
  m_Inventory.reset();
  m_Body.reset();
  m_Camera.reset();
}

std::shared_ptr<InventoryComponent> Player::getInventory() const {
  std::lock_guard<std::mutex> lock(m_PartsLock);
  return m_Inventory;
}

std::shared_ptr<framework::component::PhysicsComponent> Player::getBody() const {
  std::lock_guard<std::mutex> lock(m_PartsLock);
  return m_Body;
}

std::shared_ptr<CameraComponent> Player::getCamera() const {
  std::lock_guard<std::mutex> lock(m_PartsLock);
  return m_Camera;
}

std::shared_ptr<framework::component::NodeComponent> Player::getAimMarker() const {
  std::lock_guard<std::mutex> lock(m_AimLock);
  return m_AimMarker;
}

void Player::deactivateBody() {
  const auto body = getBody();
  if (body && body->isActive()) body->deactivate();
}

void Player::sendHealthReport() {
  sendToProcessing(framework::messages::PlayerHealthMessage(m_Health.load(), m_HealthMax.load()));
}

void Player::subscribe() {
  namespace fm = framework::messages;
  // Held weakly, as every kept connection is: a message that arrives while
  // the player goes finds nobody instead of a player being destroyed.
  const std::weak_ptr<Player> weak = std::static_pointer_cast<Player>(getSelf());
  auto handle = [weak](auto handler) {
    return [weak, handler](const auto& message) {
      if (const std::shared_ptr<Player> self = weak.lock()) ((*self).*handler)(message);
    };
  };
  connect<fm::HealthReportMessage>(handle(&Player::onHealthReport));
  connect<fm::RaycastResultMessage>(handle(&Player::onRaycastResult));
  connect<fm::CameraDataMessage>(handle(&Player::onCameraData));
  connect<fm::ShowAimMarkerMessage>(handle(&Player::onShowAimMarker));
  connect<fm::HideAimMarkerMessage>(handle(&Player::onHideAimMarker));
  connect<fm::AimedEntityMessage>(handle(&Player::onAimedEntity));
  connect<fm::StrengthReportMessage>(handle(&Player::onStrengthReport));
  connect<TeleportToPortalMessage>(handle(&Player::onTeleportToPortal));
  connect<fm::MaxSpeedMessage>(handle(&Player::onMaxSpeedReport));
}

void Player::onHealthReport(const framework::messages::HealthReportMessage& message) {
  m_Health.store(message.getValue());
  m_HealthMax.store(message.getMaximum());
  sendHealthReport();
}

void Player::onStrengthReport(const framework::messages::StrengthReportMessage& message) {
  m_Strength.store(message.getValue());
  m_StrengthMax.store(message.getMaximum());
  sendToProcessing(framework::messages::PlayerStrengthMessage(message.getValue(), message.getMaximum()));
}

void Player::onMaxSpeedReport(const framework::messages::MaxSpeedMessage& message) {
  m_MaxSpeed.store(message.getAmount());
}

}  // namespace grelk
