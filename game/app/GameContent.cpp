#include "game/app/GameContent.h"

#include "framework/Entity.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/InventoryEntity.h"
#include "game/items/RegisterItems.h"
#include "game/items/RestResourcesHook.h"
#include "game/items/PreviewHook.h"
#include "game/items/SelectionHook.h"
#include "game/app/Settings.h"
#include "framework/Gamestate.h"
#include "game/player/PlayConditions.h"
#include "game/items/WoodenTower.h"
#include "game/items/objects/RegisterEntityKinds.h"
#include "game/items/objects/RegisterObjects.h"
#include "game/items/plants/PlantCreators.h"
#include "game/items/plants/PlantKinds.h"
#include "game/items/production/RestResourcesComponent.h"
#include "game/player/GhostComponent.h"
#include "game/player/GhostPlaceComponent.h"
#include "game/player/SelectableWithRaycastComponent.h"
#include "game/saving/EntityKinds.h"
#include "game/saving/StandardKinds.h"
#include "game/weapons/tools/RegisterTools.h"
#include "game/weapons/bombs/BombKinds.h"
#include "game/weapons/bombs/RegisterBombs.h"
#include "game/weapons/catapult/RegisterCatapult.h"
#include "game/weapons/stations/RegisterStations.h"
#include "game/weapons/throwing/ThrowBombFromPlayerComponent.h"

namespace grelk {

namespace game_content {

void addStorehouseKind(EntityKinds& kinds) {
  kinds.add(WOODEN_STOREHOUSE, std::make_shared<OwnedKind>([](const framework::Vector4d& position,
                                                              const std::shared_ptr<framework::Processing>& processing) {
              return std::make_shared<WoodenTower>(position, processing, false);
            }));
}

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

}  // namespace game_content

std::shared_ptr<EntityKinds> makeGameEntityKinds() {
  auto kinds = std::make_shared<EntityKinds>();
  addWorldObjectKinds(*kinds);
  addPlantKinds(*kinds);
  game_content::addStorehouseKind(*kinds);
  addCatapultKind(*kinds);
  addBombKinds(*kinds);
  kinds->leaveOut([](const framework::Entity& entity) {
    if (game_content::isPassingKind(entity.getSceneType())) return true;
    const auto* item = dynamic_cast<const InventoryEntity*>(&entity);
    return item && item->isInHand();
  });
  return kinds;
}

void registerGameContent() {
  // Every module's item creators first, then the registry that uses them.
  registerPlantCreators();
  registerObjectCreators();
  registerToolCreators();
  registerBombCreators();
  registerCatapultCreator();
  registerStationCreators();
  // Dirt bombs shot out of an inventory fly along the player's view.
  registerBombLauncher();
  setRestResourcesMaker([](const std::shared_ptr<framework::Entity>& owner, InventoryItemType itemType) {
    return std::make_shared<RestResourcesComponent>(owner, itemType);
  });
  setSelectableMaker([](const std::shared_ptr<framework::Entity>& owner, double size) {
    return std::make_shared<SelectableWithRaycastComponent>(owner, size);
  });
  setPreviewMaker([](const std::shared_ptr<framework::Entity>& owner, const NodePtr& node,
                     PreviewKind kind) -> std::shared_ptr<framework::component::Component> {
    if (kind == PreviewKind::Carried) return std::make_shared<GhostComponent>(owner, node);
    return std::make_shared<GhostPlaceComponent>(owner, node);
  });
  // The drive asks the running game's options, whichever are current.
  setPlayConditions({[] {
                       const auto options = Gamestate::exists() ? Gamestate::get().getOptions() : nullptr;
                       return options && options->isInMenu();
                     },
                     [] {
                       const auto options = Gamestate::exists() ? Gamestate::get().getOptions() : nullptr;
                       return options && options->isVideoCapture();
                     }});
  registerItems();
  installEntityKinds(makeGameEntityKinds());
}

void unregisterGameContent() {
  for (std::int64_t type = ITEM_BANANA; type <= kLastItemType; ++type) {
    setItemCreator(static_cast<InventoryItemType>(type), nullptr);
  }
  setItemCreator(ITEM_WOODEN_STOREHOUSE, nullptr);
  setItemCreator(ITEM_BUDDY, nullptr);
  unregisterToolCreators();
  setRestResourcesMaker(nullptr);
  setSelectableMaker(nullptr);
  setPreviewMaker(nullptr);
  setPlayConditions({});
  installEntityKinds(nullptr);
}

}  // namespace grelk
