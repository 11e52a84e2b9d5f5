#pragma once
// Rotor grelk houses and free rotor grelks.
//   houses: one on island 8; while island 8 has none, every later island
//     above 8 whose message arrives becomes a house island of its own. A
//     house stands 7 above the ground found under the island's middle (or,
//     without ground there, a spawn position near the centre). The ground
//     is asked for without waiting: the answer comes back later on
//     "ProcessingWorker", and until it has, the island asks no second time.
//     No place found: the island keeps its house limit and tries again at
//     its next message.
//   rotor grelks: islands 7, 8, 9, 10, 13 and 15 take 6, 7, 8, 9, 2 and 3
//     attempts, one per message, each counted even when it found no spawn
//     position; a grelk of mass 20 stands 0.5 above the spawn position and
//     follows the player (10 units, speed 5).
//
// Saved as two records, each under its own sub-prefix (EnemyRecords.h):
// "RotorGrelkMission/Houses/..." and "RotorGrelkMission/RotorGrelks/...";
// an older file's single set goes to the rotor grelks' record, the record
// it was last written by.
//
// Threads: the handler and the ground answers run on "ProcessingWorker".
#include <memory>
#include <set>

#include "framework/messages/catalogue/IslandMessages.h"
#include "game/missions/BaseMission.h"
#include "game/missions/EnemyPlaced.h"

namespace grelk {

class Island;

class RotorGrelkMission : public BaseMission {
 public:
  static constexpr const char* kName = "RotorGrelkMission";
  static constexpr int kHouseIsland = 8;
  static constexpr double kHouseAboveGround = 7.0;
  static constexpr double kGrelkAboveSpawn = 0.5;
  static constexpr double kGrelkMass = 20.0;
  static constexpr double kFollowDistance = 10.0;
  static constexpr double kFollowSpeed = 5.0;

  explicit RotorGrelkMission(MissionLinks links = {});
  ~RotorGrelkMission() override;

  bool saveMission(const std::string& prefix, MapPtr& map) override;
  bool loadMission(const std::string& prefix, MapPtr& map) override;

  void handleIslandCreated(const framework::messages::IslandPlacedMessage& message);
  void placeHouse(const std::shared_ptr<Island>& island);
  void placeRotorGrelk(Island& island);

  const EnemyPlaced& getHouseRecord() const { return m_Houses; }
  const EnemyPlaced& getRotorGrelkRecord() const { return m_RotorGrelks; }

 private:
  void onInit();
  void onHouseGround(const std::weak_ptr<Island>& island, int number, const framework::Vector4d& ground);

  EnemyPlaced m_Houses;
  EnemyPlaced m_RotorGrelks;
  // Islands whose house ground is asked for and not yet answered.
  std::set<int> m_HousesUnderWay;
};

}  // namespace grelk
