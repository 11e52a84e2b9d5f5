// The aim state: the camera's eye and view, the entity the view ray last
// named, the ray's hit point, and the small marker sphere drawn there.
// Writers are the physics thread (ray replies) and the camera's look
// handler; readers are tools, the inventory and the placement preview on
// their own threads. Everything is read and written under m_AimLock, and
// nothing is sent while it is held.
#include "framework/NodeComponent.h"
#include "framework/rendering/Material.h"
#include "game/assets/AssetNames.h"
#include "game/scene/GameAssetHandles.h"
#include "game/scene/NodeFactory.h"
#include "game/items/ItemAssetHandles.h"
#include "game/player/Player.h"

namespace grelk {

namespace PlayerAim_cpp {

constexpr int kMarkerSegments = 8;
constexpr double kMarkerRadius = 0.05;
constexpr std::uint32_t kFireballKind = 204;

// The World's fireball material when Graphics made it, else one of the same
// texture and kind.
std::shared_ptr<framework::Material> fireballMaterial() {
  const std::shared_ptr<const GameAssetHandles> handles = itemAssetHandles();
  if (handles && handles->materials.materialFireball) return handles->materials.materialFireball;
  return std::make_shared<framework::Material>(assets::textureFireball, kFireballKind);
}

}  // namespace PlayerAim_cpp

Player::AimState Player::readAim() const {
  std::lock_guard<std::mutex> lock(m_AimLock);
  return m_Aim;
}

Player::Vector Player::getAimPoint() const {
  // The flag is written under the lock too: point and flag of one reply.
  std::lock_guard<std::mutex> lock(m_AimLock);
  if (m_Aiming.load()) return m_Aim.aimPoint;
  return m_Aim.cameraEye + m_Aim.viewDirection;
}

std::shared_ptr<framework::Entity> Player::getAimedEntity() const { return readAim().aimedEntity.lock(); }

Player::Vector Player::getViewDirection() const { return readAim().viewDirection; }

void Player::onCameraData(const framework::messages::CameraDataMessage& message) {
  std::lock_guard<std::mutex> lock(m_AimLock);
  m_Aim.cameraEye = message.getEye();
  m_Aim.viewDirection = message.getView();
  m_Aim.cameraTarget = message.getTarget();
}

void Player::onAimedEntity(const framework::messages::AimedEntityMessage& message) {
  std::lock_guard<std::mutex> lock(m_AimLock);
  m_Aim.aimedEntity = message.getEntity();
  m_Aiming.store(true);
}

void Player::onRaycastResult(const framework::messages::RaycastResultMessage& message) {
  if (message.getKind() != kViewRayKind) return;
  std::shared_ptr<framework::component::NodeComponent> marker;
  {
    std::lock_guard<std::mutex> lock(m_AimLock);
    marker = m_AimMarker;
    // Without a marker the hit point is not kept either: the point and the
    // marker always agree.
    if (marker && message.isHit()) m_Aim.aimPoint = message.getPoint();
    // Set under the lock, so a reader never sees the flag of this reply
    // with the point of the one before.
    m_Aiming.store(message.isHit());
  }
  if (!marker) return;
  if (message.isHit()) {
    marker->setPosition(message.getPoint());
  } else {
    marker->deactivate();
  }
}

void Player::onShowAimMarker(const framework::messages::ShowAimMarkerMessage&) {
  std::shared_ptr<framework::component::NodeComponent> marker = getAimMarker();
  if (!marker) {
    std::shared_ptr<framework::component::NodeComponent> made = createAimMarker();
    std::lock_guard<std::mutex> lock(m_AimLock);
    // Two threads may both have made one; the first kept wins.
    if (!m_AimMarker) m_AimMarker = made;
    marker = m_AimMarker;
  }
  if (marker) marker->activate();
}

void Player::onHideAimMarker(const framework::messages::HideAimMarkerMessage&) {
  if (const auto marker = getAimMarker()) marker->deactivate();
}

void Player::onShutdown() {
  std::shared_ptr<framework::component::NodeComponent> marker;
  {
    std::lock_guard<std::mutex> lock(m_AimLock);
    marker.swap(m_AimMarker);
  }
  if (marker) marker->removeSceneNode();
}

std::shared_ptr<framework::component::NodeComponent> Player::createAimMarker() {
  using namespace PlayerAim_cpp;
  NodePtr marker = createSphereNode(getPosition(), kMarkerSegments, nullptr, kMarkerRadius);
  if (marker) marker->setMaterial(fireballMaterial(), 0);
  return marker;
}

}  // namespace grelk
