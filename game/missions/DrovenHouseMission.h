#pragma once
// One droven house on island 2: a static house sunk 3 below a spawn
// position, a pit dug under it once it stands, and five stones in the pit.
// An island with no spawn position left gets no house this time (and the
// house is not counted).
//
// Threads: the handler and the house's added call run on "ProcessingWorker".
#include "framework/messages/catalogue/IslandMessages.h"
#include "game/missions/BaseMission.h"
#include "game/missions/EnemyPlaced.h"

namespace grelk {

class DrovenHouseMission : public BaseMission {
 public:
  static constexpr const char* kName = "DrovenHouseMission";

  explicit DrovenHouseMission(MissionLinks links = {});
  ~DrovenHouseMission() override;

  bool saveMission(const std::string& prefix, MapPtr& map) override;
  bool loadMission(const std::string& prefix, MapPtr& map) override;

  void handleIslandCreated(const framework::messages::IslandPlacedMessage& message);

  const EnemyPlaced& getRecord() const { return m_Record; }

 private:
  void onInit();
  void onHouseSpawned(const framework::Vector4d& spawn);

  EnemyPlaced m_Record;
};

}  // namespace grelk
