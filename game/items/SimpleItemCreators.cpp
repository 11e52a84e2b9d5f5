/*
 * Builds the plain items from two classes: boxes and circuit boards become a BoxInventory, sticks
 * and metal pieces a BuildingPiece with the caller's mass. Each creator chooses a model and
 * dimensions and passes them on with the item type. Only the building pieces are handed the game's
 * processing here, and only the metal creator has a path that returns null.
 */
#include "game/items/SimpleItemCreators.h"

#include "framework/Gamestate.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/BoxInventory.h"
#include "game/items/BuildingPiece.h"
#include "game/items/ItemParts.h"

namespace grelk {

namespace SimpleItemCreators_cpp {

const framework::Vector4d kUnit(1.0, 1.0, 1.0, 0.0);
const framework::Vector4d kBoardSize(0.25, 0.06, 0.4, 0.0);
const framework::Vector4d kPieceScale(0.2, 0.2, 0.2, 0.0);

// Asked anew for each piece, since there may be no Gamestate yet; a piece made then is built with
// a null processing.
std::shared_ptr<framework::Processing> gameProcessing() {
  return Gamestate::exists() ? Gamestate::get().getProcessing() : nullptr;
}

// Red (25) and green (26) boards share model, size and scene type, so the item type alone tells
// them apart.
std::shared_ptr<framework::Entity> circuitBoard(InventoryItemType type, const framework::Vector4d& position) {
  return std::make_shared<BoxInventory>(position, kUnit, kBoardSize, type,
                                        itemparts::modelOf(&ModelTable::modelCircuitBoard, assets::meshCircuitBoard),
                                        CIRCUIT_BOARD);
}

}  // namespace SimpleItemCreators_cpp

std::shared_ptr<framework::Entity> createWoodenBoxEntity(const framework::Vector4d& position) {
  using namespace SimpleItemCreators_cpp;
  // PLAIN_ITEM is also the scene type under which sticks and metal pieces are registered, so a
  // saved box is told from them by its item type.
  return std::make_shared<BoxInventory>(position, kUnit, kUnit, ITEM_WOODEN_BOX,
                                        itemparts::modelOf(&ModelTable::modelBox, assets::meshBox), PLAIN_ITEM);
}

std::shared_ptr<framework::Entity> createRedCircuitBoardEntity(const framework::Vector4d& position) {
  return SimpleItemCreators_cpp::circuitBoard(ITEM_RED_CIRCUIT_BOARD, position);
}

std::shared_ptr<framework::Entity> createGreenCircuitBoardEntity(const framework::Vector4d& position) {
  return SimpleItemCreators_cpp::circuitBoard(ITEM_GREEN_CIRCUIT_BOARD, position);
}

std::shared_ptr<framework::Entity> createStickEntity(const framework::Vector4d& position, double mass) {
  using namespace SimpleItemCreators_cpp;
  // Shares kPieceScale with the metal pieces but passes 0.1 by 1.5 by 0.1 where they pass kUnit.
  return std::make_shared<BuildingPiece>(position, ITEM_STICK, kPieceScale, framework::Vector4d(0.1, 1.5, 0.1, 0.0),
                                         mass, gameProcessing(),
                                         itemparts::modelOf(&ModelTable::modelStick, assets::meshStick));
}

std::shared_ptr<framework::Entity> createMetalPieceEntity(std::int64_t itemType, const framework::Vector4d& position,
                                                          double mass) {
  using namespace SimpleItemCreators_cpp;
  std::shared_ptr<framework::Model> model;
  switch (itemType) {
    case ITEM_LONG_METAL_PIECE:
      model = itemparts::modelOf(&ModelTable::modelHalvSquadLong, assets::meshHalvSquadLong);
      break;
    case ITEM_METAL_PIECE:
      model = itemparts::modelOf(&ModelTable::modelHalvSquad, assets::meshHalvSquad);
      break;
    case ITEM_METAL_CYLINDER:
      model = itemparts::modelOf(&ModelTable::modelCylinder, assets::meshCylinder);
      break;
    case ITEM_METAL_BUILDING_PIECE:
      model = itemparts::modelOf(&ModelTable::modelBuildingPlaneLong, assets::meshBuildingPlaneLong);
      break;
    default:
      // ITEM_STICK (9), for example, ends here: callers must pass one of the four metal types or
      // check for null.
      return nullptr;
  }
  return std::make_shared<BuildingPiece>(position, itemType, kPieceScale, kUnit, mass, gameProcessing(), model);
}

}  // namespace grelk
