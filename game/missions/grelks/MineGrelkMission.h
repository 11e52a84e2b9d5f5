#pragma once
// Mine grelks on islands 3, 4 and 5 (up to 20, 6 and 20): one per island
// message, 2 above a spawn position of the island. A message that finds no
// spawn position is logged and not counted.
//
// Saved as one record under "MineGrelkMission/..." (EnemyPlaced.h).
//
// Threads: the handler runs on "ProcessingWorker" (BaseMission::listen).
#include "framework/messages/catalogue/IslandMessages.h"
#include "game/missions/BaseMission.h"
#include "game/missions/EnemyPlaced.h"

namespace grelk {

class MineGrelkMission : public BaseMission {
 public:
  static constexpr const char* kName = "MineGrelkMission";

  explicit MineGrelkMission(MissionLinks links = {});
  ~MineGrelkMission() override;

  bool saveMission(const std::string& prefix, MapPtr& map) override;
  bool loadMission(const std::string& prefix, MapPtr& map) override;

  void handleIslandCreated(const framework::messages::IslandPlacedMessage& message);

  const EnemyPlaced& getRecord() const { return m_Record; }

 private:
  void onInit();

  EnemyPlaced m_Record;
};

}  // namespace grelk
