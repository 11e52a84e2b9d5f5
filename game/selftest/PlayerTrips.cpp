#include "game/selftest/PlayerTrips.h"

#include <atomic>
#include <boost/signals2/connection.hpp>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "framework/Entity.h"
#include "framework/PhysicsComponent.h"
#include "framework/Processing.h"
#include "framework/math/ChunkCoordinates.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/platform/Logging.h"
#include "game/player/Player.h"
#include "game/selftest/ScenarioSupport.h"
#include "game/selftest/SelfTestResults.h"

namespace grelk {

namespace {

using framework::ChunkIndex;
using framework::Vector4d;
namespace fm = framework::messages;

// How far, measured across (it may have begun to fall once its body woke),
// a player that was moved may stand from the target.
constexpr double kMoveHoldReach = 1.0;
// The World tick announces the day factor at its start, once a tick.
constexpr int kTicksUntilMoveSettled = 2;
// The chunk below the player: the one under its feet when it stands at a
// chunk's floor (the player's body asks about the same one).
const Vector4d kChunkBelow(0.0, 8.0, 0.0, 0.0);
// An index no chunk and no body ever asks about: only our own question
// gets an answer for it.
const ChunkIndex kMarkerIndex(INT_MIN, INT_MIN, INT_MIN, 0);

// A pause of n seconds as a limit of pollUntil, which counts "more than".
long long pauseLimit(int pauseSeconds) { return pauseSeconds > 0 ? pauseSeconds - 1 : 0; }

double horizontalDistanceBetween(const Vector4d& a, const Vector4d& b) {
  const Vector4d d = a - b;
  return std::sqrt(d.x * d.x + d.z * d.z);
}

bool sameIndex(const ChunkIndex& a, const ChunkIndex& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Chunk indices some answer has named, filled on the answering thread.
class IndexAnswers {
 public:
  void add(const ChunkIndex& index) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Indices.push_back(index);
  }
  bool has(const ChunkIndex& index) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (const ChunkIndex& known : m_Indices)
      if (sameIndex(known, index)) return true;
    return false;
  }

 private:
  mutable std::mutex m_Lock;
  std::vector<ChunkIndex> m_Indices;
};

bool bodyInSimulation(const framework::Entity& player) {
  const auto body = player.getComponent<framework::component::PhysicsComponent>();
  return !body || body->isActive();
}

// True once two World ticks have begun since the call (false after a
// second or two without ticks: a paused world moves no body either).
bool waitForTwoTicks(const Scenario& scenario) {
  const std::shared_ptr<framework::Processing> processing = scenario.world.processing();
  if (!processing) return false;
  auto ticks = std::make_shared<std::atomic<int>>(0);
  const boost::signals2::scoped_connection counting =
      processing->getDispatcher().connect<fm::DayfactorMessage>([ticks](const fm::DayfactorMessage&) { ++*ticks; });
  return pollUntil(scenario.world, [&ticks] { return ticks->load() >= kTicksUntilMoveSettled; }, 1);
}

}  // namespace

void movePlayer(const Scenario& scenario, const Vector4d& target) {
  scenario.teleportPlayer(target);
  // Once two ticks have begun, no body report read before the move can
  // still arrive; a move undone by one is a fault of the game, not of the
  // scenario, so it is reported rather than made again.
  if (!waitForTwoTicks(scenario)) return;
  const Vector4d at = scenario.playerPosition();
  if (horizontalDistanceBetween(at, target) <= kMoveHoldReach) return;
  std::ostringstream line;
  line << "movePlayer FEIL: the move to [" << target.x << ", " << target.y << ", " << target.z
       << "] did not hold; the player is at [" << at.x << ", " << at.y << ", " << at.z << "]";
  addBadResult(line.str());
}

void movePlayerBack(const Scenario& scenario) {
  const auto player = std::dynamic_pointer_cast<Player>(scenario.player);
  movePlayer(scenario, player ? player->getStartPosition() : Vector4d());
}

bool waitForArrival(const Scenario& scenario, int pauseSeconds) {
  const std::shared_ptr<framework::Processing> processing = scenario.world.processing();
  auto ready = std::make_shared<IndexAnswers>();
  boost::signals2::scoped_connection answers;
  if (processing) {
    answers = processing->getDispatcher().connect<fm::ChunkIsReadyMessage>(
        [ready](const fm::ChunkIsReadyMessage& m) { ready->add(m.getIndex()); });
  }
  bool hereReady = false, belowReady = false, bodyBack = false;
  const bool arrived = pollUntil(
      scenario.world,
      [&] {
        if (!processing) return false;
        const Vector4d here = scenario.playerPosition();
        const ChunkIndex hereIndex = framework::math::worldToChunkIndex(here);
        const ChunkIndex belowIndex = framework::math::worldToChunkIndex(here - kChunkBelow);
        // A complete chunk answers at once (maybe inside the send).
        if (!ready->has(hereIndex)) processing->send(fm::IsChunkReadyMessage(hereIndex));
        if (!ready->has(belowIndex)) processing->send(fm::IsChunkReadyMessage(belowIndex));
        hereReady = ready->has(hereIndex);
        belowReady = ready->has(belowIndex);
        bodyBack = bodyInSimulation(*scenario.player);
        return hereReady && belowReady && bodyBack;
      },
      pauseLimit(pauseSeconds));
  if (!arrived) {
    const Vector4d at = scenario.playerPosition();
    GRELK_DEBUG("Self-test: the player had not arrived at " << at.x << ", " << at.y << ", " << at.z << " after "
                                                            << pauseSeconds << " s (chunk there ready: " << hereReady
                                                            << ", below: " << belowReady << ", body in simulation: "
                                                            << bodyBack << "); going on");
  }
  return arrived;
}

bool waitForTerrainEdits(const Scenario& scenario, int pauseSeconds) {
  const std::shared_ptr<framework::Processing> processing = scenario.world.processing();
  auto answered = std::make_shared<std::atomic<bool>>(false);
  boost::signals2::scoped_connection answers;
  if (processing) {
    answers = processing->getDispatcher().connect<fm::ChunkExistsMessage>([answered](const fm::ChunkExistsMessage& m) {
      if (sameIndex(m.getIndex(), kMarkerIndex)) answered->store(true);
    });
    // The grid queues the digs on its chunk worker as they are sent, and
    // this question behind them.
    processing->send(fm::DoesChunkExistMessage(kMarkerIndex));
  }
  const bool applied = pollUntil(scenario.world, [&answered] { return answered->load(); }, pauseLimit(pauseSeconds));
  if (!applied) GRELK_DEBUG("Self-test: the digs were not applied after " << pauseSeconds << " s; going on");
  return applied;
}

}  // namespace grelk
