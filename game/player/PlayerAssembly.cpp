// The player's components, in the order the game relies on: each is made
// and added before the next one is made, so components that look for an
// earlier sibling in their init find it. The physics body is not here: the
// first frame makes it (PlayerFrame.cpp).
#include "framework/NodeComponent.h"
#include "framework/components/ContainableComponent.h"
#include "framework/components/ExperienceComponent.h"
#include "framework/components/Health.h"
#include "framework/components/SoundComponent.h"
#include "framework/components/SpeedComponent.h"
#include "framework/components/StrengthComponent.h"
#include "game/entities/SceneType.h"
#include "game/graphics/NodeFactory.h"
#include "game/items/InventoryComponent.h"
#include "game/items/objects/BridgeBuildComponent.h"
#include "game/player/CameraComponent.h"
#include "game/player/PlayerFlyComponent.h"
#include "game/player/RefillEnergyComponent.h"
#include "game/player/hints/HelpTextComponent.h"
#include "game/player/Player.h"
#include "game/player/HoldWeaponComponent.h"
#include "game/player/PlayerToolComponent.h"

namespace grelk {

namespace PlayerAssembly_cpp {

constexpr double kLightColour[4] = {1.0, 1.0, 1.0, 1.0};

// Skips a component that is not there (no graphics for the light) instead
// of warning about a null one.
void addIfMade(Player& player, const Player::ComponentPtr& component) {
  if (component) player.addComponent(component);
}

}  // namespace PlayerAssembly_cpp

void Player::addComponents() {
  using namespace framework::component;
  using PlayerAssembly_cpp::addIfMade;
  const std::shared_ptr<framework::Entity> owner = getSelf();
  const double healthMax = m_HealthMax.load();

  addIfMade(*this, std::make_shared<Health>(owner, false, false, healthMax, healthMax));
  addIfMade(*this, createLightNodeWithCallback(NodeCallback(), getPosition(), PlayerAssembly_cpp::kLightColour));
  addIfMade(*this, std::make_shared<SoundComponent>());
  addIfMade(*this, std::make_shared<PlayerToolComponent>(owner));
  addIfMade(*this, std::make_shared<ContainableComponent>(owner));
  addIfMade(*this, std::make_shared<PlayerFlyComponent>(owner));
  addIfMade(*this, std::make_shared<StrengthComponent>(owner, m_Strength.load(), m_StrengthMax.load()));
  addIfMade(*this, std::make_shared<HelpTextComponent>(owner));
  addIfMade(*this, std::make_shared<ExperienceComponent>(owner));
  addIfMade(*this, std::make_shared<BridgeBuildComponent>());
  addIfMade(*this, std::make_shared<SpeedComponent>());
  addIfMade(*this, std::make_shared<HoldWeaponComponent>(owner, getDirection()));
  addIfMade(*this, std::make_shared<RefillEnergyComponent>(owner));

  std::shared_ptr<InventoryComponent> inventory;
  {
    // The player file may have made it already.
    std::lock_guard<std::mutex> lock(m_PartsLock);
    if (!m_Inventory) m_Inventory = std::make_shared<InventoryComponent>(kInventorySlots, owner);
    inventory = m_Inventory;
  }
  addIfMade(*this, inventory);

  auto camera = std::make_shared<CameraComponent>(owner);
  {
    std::lock_guard<std::mutex> lock(m_PartsLock);
    m_Camera = camera;
  }
  addIfMade(*this, camera);

  setSceneType(PLAYER);
  subscribe();
  sendHealthReport();
}

}  // namespace grelk
