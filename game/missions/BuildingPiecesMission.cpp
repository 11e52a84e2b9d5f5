/*
 * Answers an island-created notice with a column of metal building pieces. The init hook
 * subscribes the handler, which checks the entity and the island's number before placePieces takes
 * one spawn position and queues the pieces from there upward. No record is kept, so a second
 * notice for the same island places another set as long as a spawn position is left.
 */
#include "game/missions/BuildingPiecesMission.h"

#include "framework/platform/Logging.h"
#include "game/assets/AssetNames.h"
#include "game/items/BuildingPiece.h"
#include "game/items/ItemParts.h"
#include "game/items/ItemTypes.h"
#include "game/items/placing/SpawnFactory.h"
#include "game/world/Island.h"

namespace grelk {

namespace {

constexpr int kIslandsBelow = 3;
constexpr int kPieces = 10;
const framework::Vector4d kPieceScale(0.2, 0.2, 0.2, 0.0);
const framework::Vector4d kPieceSize(0.1, 1.8, 2.0 / 3.0, 0.0);
constexpr double kPieceMass = 100.0;

}  // namespace

BuildingPiecesMission::BuildingPiecesMission(MissionLinks links) : BaseMission(kName, std::move(links)) {
  getHooks().addInitHook([this] { onInit(); });
}

BuildingPiecesMission::~BuildingPiecesMission() = default;

void BuildingPiecesMission::onInit() { listen(&BuildingPiecesMission::handleIslandCreated); }

bool BuildingPiecesMission::saveMission(const std::string&, MapPtr&) { return false; }

bool BuildingPiecesMission::loadMission(const std::string&, MapPtr&) { return false; }

void BuildingPiecesMission::handleIslandCreated(const framework::messages::IslandCreatedMessage& message) {
  const std::shared_ptr<Island> island = std::dynamic_pointer_cast<Island>(message.getEntity());
  if (!island) {
    GRELK_DEBUG("Bad island in IslandCreatedMessage received by " << kName);
    return;
  }
  if (island->getIslandNumber() < kIslandsBelow) placePieces(*island);
}

void BuildingPiecesMission::placePieces(Island& island) {
  framework::Vector4d p = island.takeSpawnPosition();
  if (isNoSpawnPosition(p)) return;
  // Looked up once; the ten pieces are handed the same model pointer.
  const std::shared_ptr<framework::Model> model =
      itemparts::modelOf(&ModelTable::modelBuildingPlaneLong, assets::meshBuildingPlaneLong);
  for (int d = 0; d < kPieces; ++d) {
    // p keeps its height between rounds, so the steps add up: the pieces stand 0, 1, 3, 6 and so
    // on up to 45 above the spawn position.
    p.y += d;
    addToProcessing(std::make_shared<BuildingPiece>(p, ITEM_METAL_BUILDING_PIECE, kPieceScale, kPieceSize, kPieceMass,
                                                    getProcessing(), model));
  }
}

}  // namespace grelk
