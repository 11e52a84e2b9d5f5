#pragma once
// Driftwood and damage over islands 1 to 15 (not 5): wood logs (island i
// takes up to i + 1), damaged palms (up to i + 2), and a droven fence on
// islands 1 and 6. Palms and fences stand where the ground under a spawn
// position is found; that search answers later, so the searches still out
// count against the island's limit and an island never gets more than it
// takes.
//
// Saved as three records (EnemyRecords.h): "<name>/Palms", "<name>/Logs",
// "<name>/Fences".
//
// Threads: the handler and the search answers (posted back from the chunk
// loader) run on "ProcessingWorker".
#include <map>

#include "framework/messages/catalogue/IslandMessages.h"
#include "game/missions/BaseMission.h"
#include "game/missions/EnemyPlaced.h"

namespace grelk {

class DrovenItemsMission : public BaseMission {
 public:
  static constexpr const char* kName = "DrovenItemsMission";

  explicit DrovenItemsMission(MissionLinks links = {});
  ~DrovenItemsMission() override;

  bool saveMission(const std::string& prefix, MapPtr& map) override;
  bool loadMission(const std::string& prefix, MapPtr& map) override;

  void handleIslandCreated(const framework::messages::IslandPlacedMessage& message);

  const EnemyPlaced& getPalmRecord() const { return m_Palms; }
  const EnemyPlaced& getLogRecord() const { return m_Logs; }
  const EnemyPlaced& getFenceRecord() const { return m_Fences; }

 private:
  // What stands where the ground is found.
  enum class OnGround { Palm, Fence };

  void onInit();
  void placeWoodLog(const framework::Vector4d& position, int island);
  void requestDamagedPalm(const framework::Vector4d& position, int island);
  void requestFence(const framework::Vector4d& position, int island);
  // Asks for the ground under a spawn position (none: nothing); the answer
  // places the thing there, or nothing when there is no ground.
  void askForGround(const framework::Vector4d& position, int island, OnGround what);
  std::map<int, int>& underWay(OnGround what);
  void onPalmPosition(const framework::Vector4d& ground, int island);
  void onFencePosition(const framework::Vector4d& ground, int island);

  EnemyPlaced m_Palms;
  EnemyPlaced m_Logs;
  EnemyPlaced m_Fences;
  // Searches asked for and not yet answered, per island ("ProcessingWorker").
  std::map<int, int> m_PalmsUnderWay;
  std::map<int, int> m_FencesUnderWay;
};

}  // namespace grelk
