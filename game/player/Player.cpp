#include "game/player/Player.h"

#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/Processing.h"
#include "framework/data/DataMap.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"

namespace grelk {

Player::Player(const Vector& position, double mass, const std::shared_ptr<framework::Processing>& processing,
               const std::string& playerFile)
    : Entity(position, processing),
      // Bound and read at once; a missing file leaves it empty.
      m_PlayerFile(std::make_shared<framework::data::DataMap>(playerFile)),
      m_Mass(mass),
      m_HealthMax(mass * mass),
      m_StartPosition(position) {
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

Player::ComponentPtr Player::getCamera() const {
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
  // The dispatcher is the player's own member: a handler runs only while
  // the player exists, and shutdown clears them all.
  connect<fm::HealthReportMessage>([this](const fm::HealthReportMessage& m) { onHealthReport(m); });
  connect<fm::RaycastResultMessage>([this](const fm::RaycastResultMessage& m) { onRaycastResult(m); });
  connect<fm::CameraDataMessage>([this](const fm::CameraDataMessage& m) { onCameraData(m); });
  connect<fm::ShowAimMarkerMessage>([this](const fm::ShowAimMarkerMessage& m) { onShowAimMarker(m); });
  connect<fm::HideAimMarkerMessage>([this](const fm::HideAimMarkerMessage& m) { onHideAimMarker(m); });
  connect<fm::AimedEntityMessage>([this](const fm::AimedEntityMessage& m) { onAimedEntity(m); });
  connect<fm::StrengthReportMessage>([this](const fm::StrengthReportMessage& m) { onStrengthReport(m); });
  connect<TeleportToPortalMessage>([this](const TeleportToPortalMessage& m) { onTeleportToPortal(m); });
  connect<fm::MaxSpeedMessage>([this](const fm::MaxSpeedMessage& m) { onMaxSpeedReport(m); });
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
