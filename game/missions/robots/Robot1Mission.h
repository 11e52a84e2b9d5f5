#pragma once
// Guards one island with four robot heads, one over each quarter. The
// island comes from the island messages (islands 2, 3, 4, 11 and 14
// qualify; a later one replaces the plan); the heads are placed from the
// update, at most one pass every 3 seconds, each on the island's stored
// spawn position nearest its planned point in its quarter. Saved: the four
// "RobotNCreated" flags.
//
// Threads: the island handler is bound to "ProcessingWorker", where the
// update runs, so the plan is touched on one thread; the created flags are
// atomics because the World saves from its own worker.
#include <array>
#include <atomic>
#include <memory>

#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "game/missions/BaseMission.h"

namespace grelk {

class Island;

class Robot1Mission : public BaseMission {
 public:
  static constexpr const char* kName = "Robot1Mission";
  static constexpr double kHeadSize = 0.5;

  explicit Robot1Mission(MissionLinks links = {});

  void update() override;
  bool saveMission(const std::string& prefix, MapPtr& map) override;
  bool loadMission(const std::string& prefix, MapPtr& map) override;

  void handleIslandCreated(const framework::messages::IslandPlacedMessage& message);

  bool isCreated(int k) const { return m_Created[k].load(); }

 private:
  void onInit();
  bool allCreated() const;
  void tryPlaceRobot(int k);
  void placeRobotHead(const framework::Vector4d& position);

  double m_LastCheck;
  std::shared_ptr<Island> m_Island;
  bool m_IslandChosen = false;
  std::array<std::atomic<bool>, 4> m_Created{};
  std::array<framework::Vector4d, 4> m_Planned{};
};

std::shared_ptr<BaseMission> makeRobot1Mission(MissionLinks links = {});

}  // namespace grelk
