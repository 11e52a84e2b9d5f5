// The player's entity frame: the body on the first frame, the death test,
// and the view ray whose replies keep the aim state (PlayerAim.cpp).
#include <sstream>

#include "framework/Gamestate.h"
#include "framework/PhysicsComponent.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/physics/BodyCreation.h"
#include "framework/platform/Logging.h"
#include "game/player/Player.h"

namespace grelk {

namespace PlayerFrame_cpp {

constexpr float kCapsuleRadius = 0.2f;
constexpr float kCapsuleHeight = 1.0f;
constexpr int kCollisionGroup = 3;
constexpr int kCollisionMask = 3;
constexpr double kBodyFriction = 5.0;
constexpr double kDeathHeight = -100.0;
constexpr double kViewRayLength = 3.0;
constexpr std::int32_t kGameOverWindow = 11;

std::string positionText(const framework::Vector4d& v) {
  std::ostringstream out;
  out << "[" << v.x << ", " << v.y << ", " << v.z << "]";
  return out.str();
}

}  // namespace PlayerFrame_cpp

void Player::update() {
  if (m_Dead.load()) return;
  if (Gamestate::get().isPaused()) return;
  if (!m_BodyCreated.load()) createBody();
  if (!m_BodySetUp) setUpBody();
  checkDeath();
  castViewRay();
}

void Player::createBody() {
  namespace fm = framework::messages;
  using namespace PlayerFrame_cpp;
  const Vector position = getPosition();
  std::shared_ptr<framework::component::PhysicsComponent> body =
      createCapsulePhysics(position, kCapsuleRadius, kCapsuleHeight, m_Mass.load(), kCollisionGroup, kCollisionMask);
  if (body) {
    // Not activated when it joins: the body waits, frozen at the spawn
    // point, until the terrain under it has been built, then wakes itself.
    body->setActivateWhenLate(false);
    body->keepAwake();
    {
      std::lock_guard<std::mutex> lock(m_PartsLock);
      m_Body = body;
    }
    addComponent(body);
    if (body->isActive()) body->deactivate();
  }
  m_BodyCreated.store(true);
}

// A component added during a frame joins the entity's list (and listens to
// its dispatcher) at a later frame: the body's set-up goes out once it has
// joined, or it would reach nobody. Without a body it goes out at once.
void Player::setUpBody() {
  namespace fm = framework::messages;
  const std::shared_ptr<framework::component::PhysicsComponent> body = getBody();
  if (body && getComponent<framework::component::PhysicsComponent>() != body) return;
  sendMessage(fm::AngularFactorMessage(0.0, Vector()));
  sendMessage(fm::FrictionMessage(PlayerFrame_cpp::kBodyFriction, Vector(0.0, 1.0, 0.0, 0.0)));
  sendMessage(fm::ShowAimMarkerMessage());
  sendMessage(fm::RotateToMessage(getPosition() + Vector(50.0, 50.0, 0.0, 0.0), false));
  m_BodySetUp = true;
}

bool Player::checkDeath() {
  using namespace PlayerFrame_cpp;
  const Vector position = getPosition();
  const double health = m_Health.load();
  if (!(position.y < kDeathHeight || health <= 0.0)) return false;
  GRELK_DEBUG("*********Player died at position: " << positionText(position) << ", with health: " << health
                                                     << " ******************");
  // Through the game state's Processing: the game-over window and the
  // World listen there even when this player was made for another one.
  std::shared_ptr<framework::Processing> processing = Gamestate::get().getProcessing();
  if (!processing) processing = getProcessing();
  if (processing) {
    processing->send(gui::GuiMessage(gui::GuiData::kToggle, kGameOverWindow));
    processing->send(framework::messages::LeavePlayMessage());
  }
  m_Dead.store(true);
  return true;
}

void Player::castViewRay() {
  const AimState aim = readAim();
  Vector direction = (aim.cameraTarget - aim.cameraEye).normalize();
  direction.x *= PlayerFrame_cpp::kViewRayLength;
  direction.y *= PlayerFrame_cpp::kViewRayLength;
  direction.z *= PlayerFrame_cpp::kViewRayLength;
  const Vector end = aim.cameraEye + direction;
  sendToProcessing(framework::messages::RaycastDataMessage(aim.cameraEye, end, getSelf(), kViewRayKind));
}

}  // namespace grelk
