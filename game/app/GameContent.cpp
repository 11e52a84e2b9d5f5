#include "game/app/GameContent.h"

#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "game/app/Settings.h"
#include "game/creatures/robots/RegisterRobots.h"
#include "game/creatures/buddy/RegisterBuddy.h"
#include "game/creatures/heads/RegisterHeads.h"
#include "game/creatures/grelks/RegisterGrelks.h"
#include "game/entities/SceneType.h"
#include "game/gui/ExperienceTextDisplay.h"
#include "game/items/InventoryEntity.h"
#include "game/items/RegisterItems.h"
#include "game/items/objects/RegisterObjects.h"
#include "game/items/plants/PlantKinds.h"
#include "game/items/production/RestResourcesComponent.h"
#include "game/player/GhostComponent.h"
#include "game/player/GhostPlaceComponent.h"
#include "game/player/SelectableWithRaycastComponent.h"
#include "game/weapons/bombs/BombKinds.h"
#include "game/weapons/catapult/RegisterCatapult.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/weapons/stations/RegisterStations.h"
#include "game/weapons/throwing/ThrowBombFromPlayerComponent.h"
#include "game/weapons/tools/RegisterTools.h"

namespace grelk {

namespace game_content {

// Things that last moments or belong to something else: a station's
// protection, an explosion and its smoke, a blast's ghost sphere, a bomb or
// corn in flight. No kind makes them again, so a saved record would only be
// kept and written back, one more at every save while one stands.
bool isPassingKind(unsigned sceneType) {
  switch (sceneType) {
    case PROTECTION:
    case EXPLOSION:
    case WEAPON_GHOST:
    case WEAPON_BOMB:
    case CORN:
      return true;
    default:
      return false;
  }
}

// The makers are set before the registry exists: the member order makes it so.
RestResourcesMaker installRestResourcesMaker() {
  return setRestResourcesMaker([](const std::shared_ptr<framework::Entity>& owner, InventoryItemType itemType) {
    return std::make_shared<RestResourcesComponent>(owner, itemType);
  });
}

SelectableMaker installSelectableMaker() {
  return setSelectableMaker([](const std::shared_ptr<framework::Entity>& owner, double size,
                                const framework::Vector4d& offset) {
    return std::make_shared<SelectableWithRaycastComponent>(owner, size, offset);
  });
}

PreviewMaker installPreviewMaker() {
  return setPreviewMaker([](const std::shared_ptr<framework::Entity>& owner, const std::shared_ptr<framework::component::NodeComponent>& node,
                            PreviewKind kind) -> std::shared_ptr<framework::component::Component> {
    if (kind == PreviewKind::Carried) return std::make_shared<GhostComponent>(owner, node);
    return std::make_shared<GhostPlaceComponent>(owner, node);
  });
}

// The drive asks the running game's options, whichever are current.
PlayConditions installPlayConditions() {
  return setPlayConditions({[] {
                              const auto options = Gamestate::exists() ? Gamestate::get().getOptions() : nullptr;
                              return options && options->isInMenu();
                            },
                            [] {
                              const auto options = Gamestate::exists() ? Gamestate::get().getOptions() : nullptr;
                              return options && options->isVideoCapture();
                            }});
}

// The creatures hunt the running game's player, whichever is current.
CreatureQuarry installCreatureQuarry() {
  return setCreatureQuarry([]() -> std::shared_ptr<framework::Entity> {
    return Gamestate::exists() ? Gamestate::get().getPlayer() : nullptr;
  });
}

// The hints show experience on the screen's text over the HUD, on the GUI
// context that is current when a new game begins.
ExperienceDisplayMaker installExperienceDisplayMaker() {
  return setExperienceDisplayMaker(gui::ExperienceTextDisplay::processWideMaker());
}

// A fuel barrel or a blue corn that blows up leaves a blast as a bomb does.
BlastMaker installBlastMaker() { return setBlastMaker(&addBlastAt); }

std::shared_ptr<const EntityKinds> gameKindsAfterTheTables() {
  // Dirt bombs shot out of an inventory fly along the player's view.
  registerBombLauncher();
  registerItems();
  return makeGameEntityKinds();
}

}  // namespace game_content

std::shared_ptr<EntityKinds> makeGameEntityKinds() {
  auto kinds = makeEntityKinds({&registerItemKinds, &registerObjectKinds, &registerPlantKinds, &registerToolKinds,
                                &registerBombKinds, &registerStationKinds, &registerCatapultKinds,
                                &registerRobotKinds, &registerBuddyKinds, &registerHeadKinds, &registerGrelkKinds});
  kinds->leaveOut([](const framework::Entity& entity) {
    if (game_content::isPassingKind(entity.getSceneType())) return true;
    const auto* item = dynamic_cast<const InventoryEntity*>(&entity);
    return item && item->isInHand();
  });
  return kinds;
}

GameContent::GameContent()
    : m_RestResourcesBefore(game_content::installRestResourcesMaker()),
      m_SelectableBefore(game_content::installSelectableMaker()),
      m_PreviewBefore(game_content::installPreviewMaker()),
      m_PlayConditionsBefore(game_content::installPlayConditions()),
      m_QuarryBefore(game_content::installCreatureQuarry()),
      m_ExperienceDisplayBefore(game_content::installExperienceDisplayMaker()),
      m_BlastBefore(game_content::installBlastMaker()),
      m_Kinds(game_content::gameKindsAfterTheTables()) {}

GameContent::~GameContent() {
  setBlastMaker(m_BlastBefore);
  setExperienceDisplayMaker(m_ExperienceDisplayBefore);
  setCreatureQuarry(m_QuarryBefore);
  setPlayConditions(m_PlayConditionsBefore);
  setPreviewMaker(m_PreviewBefore);
  setSelectableMaker(m_SelectableBefore);
  setRestResourcesMaker(m_RestResourcesBefore);
}

}  // namespace grelk
