/*
 * Ties each kind of entity registered here to the two ways it can be made: from a saved record,
 * and from an item type with a value and a position.
 */
#include "game/items/RegisterItems.h"

#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemRecordKinds.h"
#include "game/items/SimpleItemCreators.h"
#include "game/items/WoodenTower.h"
#include "game/saving/StandardKinds.h"

namespace grelk {

void registerItems() { InventoryFactory::registerItemTypes(); }

void registerItemKinds(EntityKinds& kinds) {
  // A building piece's mass is the creator's value.
  EntityKindEntry plain(PLAIN_ITEM);
  // The box's creator takes only a position, so the value given with the type does not reach it.
  plain.savedAs(itemRecordRule()).withItem(ITEM_WOODEN_BOX, itemAt(&createWoodenBoxEntity));
  plain.withItem(ITEM_STICK, [](std::uint32_t, double mass, const framework::Vector4d& position) {
    return createStickEntity(position, mass);
  });
  // These four types are exactly the ones createMetalPieceEntity has a model for; for another type
  // it returns null.
  for (InventoryItemType type : {ITEM_LONG_METAL_PIECE, ITEM_METAL_PIECE, ITEM_METAL_CYLINDER, ITEM_METAL_BUILDING_PIECE})
    plain.withItem(type, [](std::uint32_t itemType, double mass, const framework::Vector4d& position) {
      return createMetalPieceEntity(itemType, position, mass);
    });
  kinds.add(std::move(plain));

  kinds.add(EntityKindEntry(CIRCUIT_BOARD)
                .savedAs(itemRecordRule())
                .withItem(ITEM_RED_CIRCUIT_BOARD, itemAt(&createRedCircuitBoardEntity))
                .withItem(ITEM_GREEN_CIRCUIT_BOARD, itemAt(&createGreenCircuitBoardEntity)));

  // Loading and creating part ways here: a record rebuilds a WoodenTower directly, while item type
  // 101 calls createWoodenStorehouse.
  kinds.add(EntityKindEntry(WOODEN_STOREHOUSE)
                .savedAs(std::make_shared<OwnedKind>(
                    [](const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing) {
                      return std::make_shared<WoodenTower>(position, processing, false);
                    }))
                .withItem(ITEM_WOODEN_STOREHOUSE, itemAt(&createWoodenStorehouse)));
}

}  // namespace grelk
