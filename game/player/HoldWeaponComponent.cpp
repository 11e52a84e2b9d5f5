/*
 * Keeps a weak reference to the tool in the player's hand and turns the messages it receives into
 * messages to that tool. Camera reports yield the hold point and look reports the rotation; both
 * are stored even while the hand is empty, so a newly taken tool can be turned and placed at once.
 * Dropping and throwing go through takeWeapon, which empties the hand and clears the holder, and
 * then letGo, which tells the tool where it lands. The constructor subscribes to nothing, so init
 * has to run before messages can have an effect.
 */
#include "game/player/HoldWeaponComponent.h"

#include <cmath>

#include "framework/Gamestate.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "game/assets/AssetNames.h"
#include "game/weapons/tools/ToolHolder.h"
#include "game/weapons/tools/WeaponTool.h"

namespace grelk {

namespace HoldWeaponComponent_cpp {

namespace fm = framework::messages;

constexpr std::int32_t kReloadSoundMs = 483;
constexpr double kBelowEye = 0.01;
constexpr double kAheadBase = 0.02;
// For a unit view vector the distance ahead runs from 0.01 (straight down, view.y = -1) through
// 0.02 (level) to 0.03 (straight up), so it stays positive and the tool never moves behind the
// eye.
constexpr double kAheadPerViewY = 0.01;
constexpr double kSideways = 0.015;

// x, y and z divided by their length; unchanged when that is 0.
framework::Vector4d unitXyz(const framework::Vector4d& v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Dividing by a zero length would put NaN into the positions sent to the tool.
  if (length == 0.0) return v;
  return framework::Vector4d(v.x / length, v.y / length, v.z / length, v.w);
}

}  // namespace HoldWeaponComponent_cpp

// Until the first camera report the hold point is the owner's position at construction, so a tool
// taken before then is placed there. A null owner is accepted and leaves default vectors.
HoldWeaponComponent::HoldWeaponComponent(const std::shared_ptr<framework::Entity>& owner, const Vector& lookRotation)
    : AI(owner),
      m_HoldPosition(owner ? owner->getPosition() : Vector()),
      m_LookRotation(lookRotation),
      m_EyePosition(owner ? owner->getPosition() : Vector()) {}

void HoldWeaponComponent::init() {
  using framework::component::connectWeakly;
  using framework::component::onProcessingWorker;
  connectWeakly(*this, &HoldWeaponComponent::handleVector141, onProcessingWorker);
  connectWeakly(*this, &HoldWeaponComponent::handleCameraData, onProcessingWorker);
  connectWeakly(*this, &HoldWeaponComponent::handleObjectAction58, onProcessingWorker);
  connectWeakly(*this, &HoldWeaponComponent::handleObjectAction59, onProcessingWorker);
  connectWeakly(*this, &HoldWeaponComponent::handleObjectActionEntity60, onProcessingWorker);
  connectWeakly(*this, &HoldWeaponComponent::handleDeactivateAllTools, onProcessingWorker);
  connectWeakly(*this, &HoldWeaponComponent::handleObjectActionEntityVector33, onProcessingWorker);
  connectWeakly(*this, &HoldWeaponComponent::handleVector76, onProcessingWorker);
  connectWeakly(*this, &HoldWeaponComponent::handleObjectId1, onProcessingWorker);
  connectWeakly(*this, &HoldWeaponComponent::handleObjectAction12, onProcessingWorker);
}

// With eye (0, 10, 0), view (0, 0, 1) and direction (0, 0, 1), ahead is 0.02 and side is (-0.015,
// 0, 0), which gives (0.015, 9.99, 0.02). A zero or exactly vertical direction has no side, so the
// tool then stays centred.
HoldWeaponComponent::Vector HoldWeaponComponent::computeHoldPosition(const Vector& eye, const Vector& view,
                                                                     const Vector& playerDirection) {
  using namespace HoldWeaponComponent_cpp;
  // Further ahead when looking up, nearer when looking down.
  const double ahead = view.y * kAheadPerViewY + kAheadBase;
  const Vector below(eye.x, eye.y - kBelowEye, eye.z, eye.w);
  // The player's direction crossed with up: its right-hand side.
  const Vector side = unitXyz(Vector(-playerDirection.z, 0.0, playerDirection.x, 0.0)) * kSideways;
  return below + view * ahead - side;
}

HoldWeaponComponent::Vector HoldWeaponComponent::letGoPoint(const framework::Entity& player) {
  // The direction is normalised first so that its length does not change the distance: from (10,
  // 5, 0) with direction (0, 0, 2) the point is (10, 5, 3).
  return player.getPosition() + HoldWeaponComponent_cpp::unitXyz(player.getDirection()) * kLetGoDistance;
}

std::shared_ptr<framework::Entity> HoldWeaponComponent::getWeapon() const { return m_Weapon.lock(); }

HoldWeaponComponent::Vector HoldWeaponComponent::getHoldPosition() const { return m_HoldPosition; }

HoldWeaponComponent::Vector HoldWeaponComponent::getLookRotation() const { return m_LookRotation; }

HoldWeaponComponent::Vector HoldWeaponComponent::getEyePosition() const { return m_EyePosition; }

HoldWeaponComponent::Vector HoldWeaponComponent::getViewDirection() const { return m_ViewDirection; }

void HoldWeaponComponent::sendOrientationToWeapon() {
  if (const std::shared_ptr<framework::Entity> weapon = m_Weapon.lock()) {
    weapon->sendMessage(framework::messages::OrientationMessage(1.0, m_LookRotation));
  }
}

std::shared_ptr<framework::Entity> HoldWeaponComponent::takeWeapon() {
  // The strong pointer is taken before the reset so that the caller can still send to the tool.
  // With an empty hand it is null, the cast below yields null too, and the callers' letGo does
  // nothing.
  std::shared_ptr<framework::Entity> weapon = m_Weapon.lock();
  m_Weapon.reset();
  // Out of the hand, the tool has no holder to dig for.
  if (const auto tool = std::dynamic_pointer_cast<WeaponTool>(weapon)) tool->setHolder({});
  return weapon;
}

void HoldWeaponComponent::letGo(const std::shared_ptr<framework::Entity>& weapon, bool tellPlayer) {
  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  if (!weapon || !player) return;
  // One message serves both receivers, so the tool and the player get the same point even if the
  // player moves between the two sends.
  const framework::messages::LetGoAtMessage letGoAt(letGoPoint(*player));
  weapon->sendMessage(letGoAt);
  if (tellPlayer) sendMessage(letGoAt);
}

void HoldWeaponComponent::handleVector141(const framework::messages::LookAnglesMessage& message) {
  m_LookRotation = message.getVector();
  sendOrientationToWeapon();
}

void HoldWeaponComponent::handleCameraData(const framework::messages::CameraDataMessage& message) {
  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  // Without a player the direction is a default vector, and the hold point is computed with no
  // sideways shift.
  const Vector direction = player ? player->getDirection() : Vector();
  // Kept with no tool in hand too: a tool taken while the player stands
  // still (no camera report follows) is put in the hand from these.
  m_EyePosition = message.getEye();
  m_ViewDirection = message.getView();
  m_HoldPosition = computeHoldPosition(m_EyePosition, m_ViewDirection, direction);
  if (const std::shared_ptr<framework::Entity> weapon = m_Weapon.lock()) {
    weapon->sendMessage(framework::messages::PositionMessage(1.0, m_HoldPosition));
  }
}

void HoldWeaponComponent::handleObjectAction58(const framework::messages::ToolActionMessage& message) {
  if (const std::shared_ptr<framework::Entity> weapon = getWeapon()) weapon->sendMessage(message);
}

void HoldWeaponComponent::handleObjectAction59(const framework::messages::ToolSecondActionMessage& message) {
  if (const std::shared_ptr<framework::Entity> weapon = getWeapon()) weapon->sendMessage(message);
}

void HoldWeaponComponent::handleObjectActionEntity60(const framework::messages::ToolActionOnEntityMessage& message) {
  if (const std::shared_ptr<framework::Entity> weapon = getWeapon()) weapon->sendMessage(message);
}

void HoldWeaponComponent::handleDeactivateAllTools(const framework::messages::DeactivateAllToolsMessage& message) {
  // The returned tool is ignored on purpose: no let-go point is sent, so this handler does not
  // move it. Without the drop flag the tool stays in the hand.
  if (message.getDropWeapon()) takeWeapon();
}

void HoldWeaponComponent::handleObjectActionEntityVector33(const framework::messages::HoldWeaponMessage& message) {
  using namespace HoldWeaponComponent_cpp;
  const std::shared_ptr<framework::Entity> tool = message.getEntity();
  const auto weaponTool = std::dynamic_pointer_cast<WeaponTool>(tool);
  // Also catches a null entity. Leaving before anything is changed keeps the tool already in the
  // hand.
  if (!weaponTool) return;
  // The tool digs for the one who holds it (its owner, the player).
  weaponTool->setHolder(std::dynamic_pointer_cast<ToolHolder>(getOwner()));
  sendMessage(fm::SoundMessage(assets::soundWeaponReload, kReloadSoundMs, Vector(), Vector(), Vector()));
  // Has to come before sendOrientationToWeapon, which finds its receiver through m_Weapon.
  m_Weapon = tool;
  // Taken before the turn is sent: a handler of the turn may move the hand.
  const Vector hold = m_HoldPosition;
  sendOrientationToWeapon();
  // In the hand at once, from the last camera report; the next report moves it on.
  tool->sendMessage(fm::PositionMessage(1.0, hold));
  // Sent last, when the tool is already stored, turned and placed, so whoever reacts to it finds
  // the hand complete.
  sendMessage(fm::NowHoldingMessage(tool));
}

void HoldWeaponComponent::handleVector76(const framework::messages::ThrowHeldMessage&) { letGo(takeWeapon(), true); }

void HoldWeaponComponent::handleObjectId1(const framework::messages::ReleaseObjectIdMessage& message) {
  const std::shared_ptr<framework::Entity> weapon = m_Weapon.lock();
  // The id may belong to any entity, so the keys are compared; a different id leaves the held tool
  // alone.
  if (weapon && weapon->getKey() == message.getId()) m_Weapon.reset();
}

void HoldWeaponComponent::handleObjectAction12(const framework::messages::DropHeldMessage&) {
  letGo(takeWeapon(), false);
}

}  // namespace grelk
