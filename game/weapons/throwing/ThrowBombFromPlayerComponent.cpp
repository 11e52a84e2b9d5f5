/*
 * Turns the player's view at the moment the component starts into one launch of the owning bomb,
 * sent as three messages: position, thrown, velocity. registerBombLauncher installs the function
 * that attaches the component to a bomb.
 */
#include "game/weapons/throwing/ThrowBombFromPlayerComponent.h"

#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/items/BombLaunch.h"
#include "game/items/PlayerAimPoint.h"

namespace grelk {

ThrowBombFromPlayerComponent::ThrowBombFromPlayerComponent(const std::shared_ptr<framework::Entity>& owner,
                                                           const framework::Vector4d& launchPoint, double speed)
    : framework::component::AI(owner), m_LaunchPoint(launchPoint), m_Speed(speed) {}

void ThrowBombFromPlayerComponent::start() {
  // Without a player there is no view to fly along: the bomb stays put.
  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  if (!player) return;
  const framework::Vector4d view = playerViewDirection(*player).normalize();
  // Exact comparison: zero marks a missing launch point, so a real one at the origin is treated as
  // missing too. With view (1, 0, 0), a player at (5, 0, 0) gives start (6, 0, 0), and launch
  // point (5, 1, 0) gives (7, 1, 0).
  const bool fromPlayer = m_LaunchPoint.x == 0.0 && m_LaunchPoint.y == 0.0 && m_LaunchPoint.z == 0.0;
  const framework::Vector4d start = fromPlayer ? player->getPosition() + view : m_LaunchPoint + view * 2.0;

  namespace m = framework::messages;
  sendMessage(m::PositionMessage(1.0, start));
  // The dirt bomb takes its thrown body where it now stands.
  sendMessage(m::ThrownMessage(0.0, framework::Vector4d()));
  // A requested speed of 10 goes out as 13.
  sendMessage(m::VelocityMessage(m_Speed + kSpeedBonus, view));
}

void registerBombLauncher() {
  setBombLauncher([](const std::shared_ptr<framework::Entity>& bomb, const framework::Vector4d& origin, double speed) {
    bomb->addComponent(std::make_shared<ThrowBombFromPlayerComponent>(bomb, origin, speed));
  });
}

}  // namespace grelk
