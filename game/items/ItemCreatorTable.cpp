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

namespace grelk {
namespace ItemCreatorTable_cpp {

bool hasEntity(std::int64_t type) {
  return (type >= ITEM_BANANA && type <= kLastItemType) || type == ITEM_WOODEN_STOREHOUSE || type == ITEM_BUDDY;
}

struct CreatorSlot {
  ItemCreator creator;
  // A stand-in says it is one the first time only: every inventory slot
  // makes an entity of its type, and one line per type says enough.
  std::atomic<bool> told{false};
};

std::array<CreatorSlot, kItemRegistrySize>& table() {
  static std::array<CreatorSlot, kItemRegistrySize> slots;
  return slots;
}

// The scene type the stand-in's entity gets: the record's, except where the
// full class gives its entity another one.
SceneType standInSceneType(std::int64_t type) {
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

void setItemCreator(InventoryItemType type, ItemCreator creator) {
  using namespace ItemCreatorTable_cpp;
  if (!hasEntity(type)) {
    GRELK_WARN("Item type " << static_cast<std::int32_t>(type) << " has no entity; its creator is ignored");
    return;
  }
  table()[type].creator = std::move(creator);
}

ItemCreator getItemCreator(std::int64_t type) {
  using namespace ItemCreatorTable_cpp;
  if (!hasEntity(type)) return {};
  if (const ItemCreator& creator = table()[type].creator) return creator;
  return [](std::uint32_t itemType, double, const framework::Vector4d& position) {
    return createStandInItem(itemType, position);
  };
}

bool hasFullItemCreator(std::int64_t type) {
  using namespace ItemCreatorTable_cpp;
  return hasEntity(type) && static_cast<bool>(table()[type].creator);
}

void forgetStandInReports() {
  for (auto& slot : ItemCreatorTable_cpp::table()) slot.told.store(false);
}

EntityKind::EntityPtr createStandInItem(std::int64_t type, const framework::Vector4d& position) {
  using namespace ItemCreatorTable_cpp;
  if (!hasEntity(type)) return nullptr;
  if (!table()[type].told.exchange(true))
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
