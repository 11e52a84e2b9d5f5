#include "game/items/ItemCreatorTable.h"

#include <array>
#include <atomic>
#include <utility>

#include "framework/platform/Logging.h"
#include "framework/rendering/Model.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemModels.h"
#include "game/saving/EntityKinds.h"

namespace grelk {
namespace ItemCreatorTable_cpp {

// Runs before a type is narrowed to 32 bits or used as an index into the flags, so a negative or
// huge number is refused while it is still 64 bits wide.
bool hasEntity(std::int64_t type) {
  return (type >= ITEM_BANANA && type <= kLastItemType) || type == ITEM_WOODEN_STOREHOUSE || type == ITEM_BUDDY;
}

// A stand-in says it is one the first time only: every inventory slot makes
// an entity of its type, and one line per type says enough.
std::array<std::atomic<bool>, kItemRegistrySize>& told() {
  static std::array<std::atomic<bool>, kItemRegistrySize> flags{};
  return flags;
}

ItemCreator ownedCreator(std::int64_t type) {
  if (!hasEntity(type)) return {};
  return getEntityKinds()->itemCreator(static_cast<std::uint32_t>(type));
}

// The scene type the stand-in's entity gets: the record's, except where the
// full class gives its entity another one.
SceneType standInSceneType(std::int64_t type) {
  // The storehouse and the buddy need their cases because their records leave the scene type at 0.
  // The rotten banana's record says FOOD, but its entity gets ROTTEN_FOOD.
  switch (type) {
    case ITEM_ROTTEN_BANANA:
      return ROTTEN_FOOD;
    case ITEM_BOMB_GUN:
      return BOMB_GUN;
    case ITEM_CANNON:
      return CANNON;
    case ITEM_WOODEN_STOREHOUSE:
      return WOODEN_STOREHOUSE;
    case ITEM_BUDDY:
      return BUDDY;
    default:
      return static_cast<SceneType>(InventoryFactory::getSceneType(type));
  }
}

}  // namespace ItemCreatorTable_cpp

ItemCreator getItemCreator(std::int64_t type) {
  using namespace ItemCreatorTable_cpp;
  if (!hasEntity(type)) return {};
  if (ItemCreator creator = ownedCreator(type)) return creator;
  // Nothing is captured: the type comes in again with the call, so a creator must be called with
  // the type it was fetched for. The value is dropped.
  return [](std::uint32_t itemType, double, const framework::Vector4d& position) {
    return createStandInItem(itemType, position);
  };
}

bool hasFullItemCreator(std::int64_t type) { return static_cast<bool>(ItemCreatorTable_cpp::ownedCreator(type)); }

void forgetStandInReports() {
  for (auto& flag : ItemCreatorTable_cpp::told()) flag.store(false);
}

EntityKind::EntityPtr createStandInItem(std::int64_t type, const framework::Vector4d& position) {
  using namespace ItemCreatorTable_cpp;
  if (!hasEntity(type)) return nullptr;
  // The exchange reads and sets the flag in one step, so two threads making the same type at once
  // still log one line.
  if (!told()[type].exchange(true))
    GRELK_WARN("Item type " << type << " (" << InventoryFactory::getImageFile(type)
                            << "): the full creator is missing; made a plain item entity in its place");
  const framework::Vector4d unit(1.0, 1.0, 1.0, 0.0);
  auto entity = std::make_shared<InventoryEntity>(position, type,
                                                  std::make_shared<framework::Model>(itemMeshFile(type)), unit,
                                                  unit, nullptr);
  entity->setSceneType(standInSceneType(type));
  return entity;
}

}  // namespace grelk
