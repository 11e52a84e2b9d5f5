#pragma once
// Stacks ten building pieces on an island numbered below 3 when it hears
// that the island was created (84). Nothing in the game sends 84 and the
// World does not make this mission; it stays ready for a game that does.
// Nothing is saved.
//
// Threads: the handler runs on "ProcessingWorker".
#include "framework/messages/catalogue/IslandMessages.h"
#include "game/missions/BaseMission.h"

namespace grelk {

class Island;

class BuildingPiecesMission : public BaseMission {
 public:
  static constexpr const char* kName = "BuildingPiecesMission";

  explicit BuildingPiecesMission(MissionLinks links = {});
  ~BuildingPiecesMission() override;

  bool saveMission(const std::string& prefix, MapPtr& map) override;
  bool loadMission(const std::string& prefix, MapPtr& map) override;

  void handleIslandCreated(const framework::messages::IslandCreatedMessage& message);

 private:
  void onInit();
  void placePieces(Island& island);
};

}  // namespace grelk
