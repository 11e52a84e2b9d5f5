// The built-in world scenarios in a live headless game: the real player is
// sent to the far islands and back and digs tunnels there, through the real
// World, Processing, physics and voxel grid, on this thread while the
// World's workers run (as the runner does). Each run records its OK lines
// and no FEIL line, digs where the tables say, and ends with the player at
// its start and the world still ticking. The waits between the steps are
// checked on their own: once the player has arrived somewhere, a dig under
// it reaches the terrain.
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>
#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/GameRunTestSupport.h"
#include "framework/Gamestate.h"
#include "framework/PhysicsComponent.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/app/GameContent.h"
#include "game/app/WorldScenarioLinks.h"
#include "game/player/Player.h"
#include "game/selftest/PlayerTrips.h"
#include "game/selftest/ScenarioSupport.h"
#include "game/selftest/ScenarioWorld.h"
#include "game/selftest/SelfTestResults.h"
#include "game/selftest/WorldScenarioSelfTests.h"
#include "tests/support/WaitFor.h"

namespace world_scenarios_test {

using framework::Vector4d;
using namespace grelk;

struct Dig {
  double radius;
  Vector4d centre;
};

double horizontalDistance(const Vector4d& a, const Vector4d& b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// A new game with the real player on its start island, without the
// missions' creatures and scenery (they would only slow the trips down).
// The digs the game is asked for and the ones the terrain took are kept.
class WorldScenarios : public worldtest::GameRunFixture {
 protected:
  void SetUp() override {
    content.emplace();
    prepareStart(nullptr, std::make_shared<worldtest::NoWorldMissions>());
    clearTestResults();
  }
  void TearDown() override {
    installed.reset();
    asked.disconnect();
    taken.disconnect();
    GameRunFixture::TearDown();
    content.reset();
  }

  // Started, and the player standing on the ground at its start.
  void startGame() {
    startWorld();
    namespace fm = framework::messages;
    asked = bus()->getDispatcher().connect<fm::DigCraterMessage>([this](const fm::DigCraterMessage& m) {
      std::lock_guard<std::mutex> lock(digLock);
      digsAsked.push_back({m.getFactor(), m.getVector()});
    });
    taken = bus()->getDispatcher().connect<fm::TerrainDugMessage>([this](const fm::TerrainDugMessage& m) {
      std::lock_guard<std::mutex> lock(digLock);
      digsTaken.push_back(m.getPosition());
    });
    bus()->send(NewGameMessage("Scenarios"));
    ASSERT_TRUE(waitForStarts(1));
    player = std::dynamic_pointer_cast<Player>(Gamestate::get().getPlayer());
    ASSERT_NE(player, nullptr);
    links = std::make_shared<WorldScenarioLinks>(world);
    installed.emplace(links);
    ASSERT_TRUE(waitForArrival(scenario(), 120)) << "the player never stood on its start island";
  }

  Scenario scenario() { return Scenario{*links, player}; }

  std::vector<Dig> digsSoFar() {
    std::lock_guard<std::mutex> lock(digLock);
    return digsAsked;
  }
  bool terrainTook(const Vector4d& centre) {
    std::lock_guard<std::mutex> lock(digLock);
    for (const Vector4d& c : digsTaken)
      if (c == centre) return true;
    return false;
  }

  // The player is back where it was made, on its start island.
  void expectBackAtStart(const std::string& function) {
    EXPECT_LT(horizontalDistance(player->getPosition(), player->getStartPosition()), 0.5)
        << function << " left the player at " << player->getPosition();
  }

  void expectOnlyGoodLines(const std::vector<std::string>& expected) {
    EXPECT_EQ(expected, goodResults());
    EXPECT_TRUE(badResults().empty()) << joined(badResults());
  }

  std::optional<GameContent> content;
  std::shared_ptr<Player> player;
  std::shared_ptr<WorldScenarioLinks> links;
  std::optional<ScopedScenarioWorld> installed;
  boost::signals2::scoped_connection asked, taken;
  std::mutex digLock;
  std::vector<Dig> digsAsked;
  std::vector<Vector4d> digsTaken;
};

TEST_F(WorldScenarios, ADigUnderAPlayerThatHasArrivedReachesTheTerrain) {
  startGame();
  // Out to island 3, where nothing was loaded, and back to the start.
  const std::vector<std::function<void()>> trips = {
      [&] { movePlayer(scenario(), Vector4d(96.0, 4.0, 0.0, 0.0)); }, [&] { movePlayerBack(scenario()); }};
  for (const auto& trip : trips) {
    trip();
    ASSERT_TRUE(waitForArrival(scenario(), 120)) << "never arrived at " << player->getPosition();
    const Vector4d centre = player->getPosition() + Vector4d(0.0, -1.0, 0.0, 0.0);
    scenario().dig(3.0, centre);
    ASSERT_TRUE(waitForTerrainEdits(scenario(), 120));
    EXPECT_TRUE(terrainTook(centre)) << "the dig at " << centre << " changed no chunk";
  }
}

TEST_F(WorldScenarios, IslandTripsGoThereAndBringThePlayerBack) {
  startGame();
  const auto began = std::chrono::steady_clock::now();
  std::vector<std::string> expected;
  for (const IslandTrip& trip : islandTrips()) {
    // Where the trip sends the player, as the player's own messages say.
    auto targets = std::make_shared<std::vector<Vector4d>>();
    auto mutex = std::make_shared<std::mutex>();
    boost::signals2::scoped_connection watch = player->connect<framework::messages::PositionMessage>(
        [targets, mutex](const framework::messages::PositionMessage& m) {
          std::lock_guard<std::mutex> lock(*mutex);
          targets->push_back(m.getVector());
        });
    runIslandTrip(trip);
    watch.disconnect();
    expected.push_back(trip.okLine);
    expectOnlyGoodLines(expected);
    expectBackAtStart(trip.function);
    std::lock_guard<std::mutex> lock(*mutex);
    bool wentThere = false;
    for (const Vector4d& t : *targets) wentThere = wentThere || t == Vector4d(trip.x, 6.0, 0.0, 0.0);
    EXPECT_TRUE(wentThere) << trip.function << " never sent the player to x " << trip.x;
  }
  EXPECT_TRUE(waitTicks(2)) << "the world stopped";
  std::cout << "[ wall time ] island trips: "
            << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count()
            << " ms" << std::endl;
}

TEST_F(WorldScenarios, IslandDigsCutTheirTunnelsOnTheIslandsAndBringThePlayerBack) {
  startGame();
  const auto began = std::chrono::steady_clock::now();
  std::vector<std::string> expected;
  for (const IslandDig& dig : islandDigs()) {
    const std::size_t before = digsSoFar().size();
    runIslandDig(dig);
    expected.push_back(dig.okLine);
    expectOnlyGoodLines(expected);
    expectBackAtStart(dig.function);

    // Three digs a step, each step from where the player stood on the
    // island, a quarter deeper and further along x and z than the last.
    const std::vector<Dig> all = digsSoFar();
    ASSERT_EQ(before + 3u * dig.steps, all.size()) << dig.function;
    for (int i = 0; i < dig.steps; ++i) {
      const double d = 0.25 * i;
      const Dig& a = all[before + 3 * i];
      const Dig& b = all[before + 3 * i + 1];
      const Dig& c = all[before + 3 * i + 2];
      SCOPED_TRACE(dig.function + " step " + std::to_string(i));
      EXPECT_EQ(3.0, a.radius);
      EXPECT_EQ(dig.secondRadius, b.radius);
      EXPECT_EQ(2.0, c.radius);
      const Vector4d p = a.centre + Vector4d(0.0, d, 0.0, 0.0);
      EXPECT_LT(horizontalDistance(p, Vector4d(dig.x, 0.0, 0.0, 0.0)), 2.0) << "dug at " << a.centre;
      EXPECT_EQ(Vector4d(p.x + d, p.y - d, p.z, p.w), b.centre);
      EXPECT_EQ(Vector4d(p.x + d, p.y - d, p.z + d, p.w), c.centre);
    }
  }

  const std::size_t before = digsSoFar().size();
  testPositionToIsland8AndDig();
  expected.push_back("testPositionToIsland8AndDig OK");
  expectOnlyGoodLines(expected);
  expectBackAtStart("testPositionToIsland8AndDig");
  const std::vector<Dig> all = digsSoFar();
  ASSERT_EQ(before + 4u, all.size());
  for (std::size_t i = before; i < all.size(); ++i) EXPECT_EQ(5.0, all[i].radius);
  EXPECT_LT(horizontalDistance(all[before].centre, player->getStartPosition()), 2.0) << "beside the start";
  EXPECT_EQ(Vector4d(560.0, 0.0, 0.0, 0.0), all[before + 1].centre);
  for (std::size_t i = before + 2; i < all.size(); ++i)
    EXPECT_LT(horizontalDistance(all[i].centre, Vector4d(560.0, 0.0, 0.0, 0.0)), 2.0) << "on island 8";

  EXPECT_TRUE(waitTicks(2)) << "the world stopped";
  std::cout << "[ wall time ] island digs: "
            << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count()
            << " ms" << std::endl;
}

// Without a live world nothing can be moved: each scenario says so in a
// FEIL line under its own name instead of claiming its OK line.
TEST(WorldScenariosWithoutAWorld, RecordAFeilLineEach) {
  const ScopedScenarioWorld none(nullptr);
  clearTestResults();
  const std::vector<std::pair<std::string, void (*)()>> scenarios = {
      {"testPositionToIsland3AndBack", testPositionToIsland3AndBack},
      {"testPositionToIsland4AndBack", testPositionToIsland4AndBack},
      {"testPositionToIsland7AndBack", testPositionToIsland7AndBack},
      {"testPositionToIsland8AndBack", testPositionToIsland8AndBack},
      {"testPositionToIsland9AndBack", testPositionToIsland9AndBack},
      {"testPositionToIsland10AndBack", testPositionToIsland10AndBack},
      {"testPositionToIsland11AndBack", testPositionToIsland11AndBack},
      {"testDigAtIsland3AndBack", testDigAtIsland3AndBack},
      {"testDigAtIsland5AndBack", testDigAtIsland5AndBack},
      {"testDigAtIsland6AndBack", testDigAtIsland6AndBack},
      {"testDigAtIsland7AndBack", testDigAtIsland7AndBack},
      {"testPositionToIsland8AndDig", testPositionToIsland8AndDig},
  };
  std::vector<std::string> expected;
  for (const auto& scenario : scenarios) {
    scenario.second();
    expected.push_back(scenario.first + " FEIL: no live world");
  }
  EXPECT_EQ(expected, badResults());
  EXPECT_TRUE(goodResults().empty()) << joined(goodResults());
}

}  // namespace world_scenarios_test
