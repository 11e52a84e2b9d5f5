#pragma once
// Six main grelks on island 16, placed when the island-created notice (84)
// names it: from one spawn position on, each 0.5 and a random step higher
// than the one before and further along x and z by 0, 1, 2, ... Nothing in
// the game sends that notice, so the mission is made, connected and
// "saved" like the others but places nothing; it keeps no state.
//
// Threads: the handler runs on "ProcessingWorker" (BaseMission::listen).
#include "framework/messages/catalogue/IslandMessages.h"
#include "game/missions/BaseMission.h"

namespace grelk {

class Island;

class MainGrelkMission : public BaseMission {
 public:
  static constexpr const char* kName = "MainGrelkMission";
  static constexpr int kIsland = 16;
  static constexpr int kMainGrelks = 6;

  explicit MainGrelkMission(MissionLinks links = {});
  ~MainGrelkMission() override;

  // Nothing to save or load: false.
  bool saveMission(const std::string& prefix, MapPtr& map) override;
  bool loadMission(const std::string& prefix, MapPtr& map) override;

  void handleIslandCreated(const framework::messages::IslandCreatedMessage& message);
  void placeMainGrelks(Island& island);
  // Raises the position by 0.5 (the caller's vector) and places one there.
  void placeMainGrelk(framework::Vector4d& position);

 private:
  void onInit();
};

}  // namespace grelk
