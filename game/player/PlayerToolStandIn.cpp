/*
 * Provides components that only keep what they are given and log one warning per kind when first
 * initialised.
 */
#include "game/player/PlayerToolStandIn.h"

#include <atomic>

#include "framework/platform/Logging.h"

namespace grelk {

namespace PlayerToolStandIn_cpp {

// exchange() returns the old value, so when several threads arrive together just one sees false
// and logs.
void sayMissingOnce(std::atomic<bool>& said, const char* name) {
  if (said.exchange(true)) return;
  GRELK_WARN("The player's " << name << " is not built yet; the player goes without it");
}

// One flag for each component, so the first warning doesn't silence the other. They outlive the
// player: a second player logs nothing.
std::atomic<bool> toolSaid{false};
std::atomic<bool> weaponSaid{false};

}  // namespace PlayerToolStandIn_cpp

PlayerToolComponent::PlayerToolComponent(const std::shared_ptr<framework::Entity>& owner) : Component(owner) {}

void PlayerToolComponent::init() {
  PlayerToolStandIn_cpp::sayMissingOnce(PlayerToolStandIn_cpp::toolSaid, "PlayerToolComponent");
}

HoldWeaponComponent::HoldWeaponComponent(const std::shared_ptr<framework::Entity>& owner,
                                         const framework::Vector4d& aimDirection)
    : Component(owner), m_AimDirection(aimDirection) {}

void HoldWeaponComponent::init() {
  PlayerToolStandIn_cpp::sayMissingOnce(PlayerToolStandIn_cpp::weaponSaid, "HoldWeaponComponent");
}

}  // namespace grelk
