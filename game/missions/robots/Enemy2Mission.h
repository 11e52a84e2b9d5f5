#pragma once
// Walking robots (the log texts' Enemy2) and bomb-gather stations on
// islands 4 and 6, and the blue-eye weapon on island 3. Island 4 takes one
// robot at its spawn position near (168, 0, 0) or near its centre; island 6
// up to six robots and six stations on fixed slots around its middle; a
// slot (or the eye's point) whose chunk is not yet the island's is tried
// again from the update every six seconds. Saved: "BlueEyeCreated" and the
// two records, each under its own sub-prefix ("Robots", "Gathers").
//
// Threads: the island handler is bound to "ProcessingWorker", where the
// update runs, so the pending islands and the last check live on one
// thread; the World's save reads the records (locked) and the atomic flag.
#include <atomic>
#include <memory>

#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "game/missions/BaseMission.h"
#include "game/missions/EnemyPlaced.h"

namespace grelk {

class Island;

class Enemy2Mission : public BaseMission {
 public:
  static constexpr const char* kName = "Enemy2Mission";
  static constexpr double kRobotSize = 0.5;

  explicit Enemy2Mission(MissionLinks links = {});

  void update() override;
  bool saveMission(const std::string& prefix, MapPtr& map) override;
  bool loadMission(const std::string& prefix, MapPtr& map) override;

  void handleIslandCreated(const framework::messages::IslandPlacedMessage& message);

  bool isBlueEyeCreated() const { return m_BlueEyeCreated.load(); }
  const EnemyPlaced& getRobotRecord() const { return m_Robots; }
  const EnemyPlaced& getGatherRecord() const { return m_Gathers; }

 private:
  void onInit();
  void placeBlueEye(const std::shared_ptr<Island>& island);
  void placeEnemy2(const std::shared_ptr<Island>& island);
  void placeBombGather(const std::shared_ptr<Island>& island);
  framework::Vector4d getSlotPosition(const std::shared_ptr<Island>& island, bool forGathers);

  double m_LastCheck;
  std::atomic<bool> m_BlueEyeCreated{false};
  EnemyPlaced m_Robots;
  EnemyPlaced m_Gathers;
  std::weak_ptr<Island> m_PendingRobotIsland;
  std::weak_ptr<Island> m_PendingEyeIsland;
};

// Island 4's robot: its stored spawn position near (168, 0, 0), else one
// near its centre; zero when it has none.
framework::Vector4d getIsland4Position(Island& island);

std::shared_ptr<BaseMission> makeEnemy2Mission(MissionLinks links = {});

}  // namespace grelk
