#include "game/selftest/ScenarioWorld.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace grelk {
namespace {

// Long enough that a poll leaves the cores to the world's workers, short
// against every time-out the scenarios count in whole seconds.
constexpr std::chrono::milliseconds kPollPause{10};

struct Installed {
  std::mutex lock;
  std::shared_ptr<ScenarioWorld> world;
};

Installed& installed() {
  static Installed instance;
  return instance;
}

std::shared_ptr<ScenarioWorld> exchangeInstalled(std::shared_ptr<ScenarioWorld> world) {
  std::lock_guard<std::mutex> lock(installed().lock);
  std::swap(installed().world, world);
  return world;
}

}  // namespace

void ScenarioWorld::sleepSeconds(int seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

void ScenarioWorld::pausePolling() { std::this_thread::sleep_for(kPollPause); }

std::shared_ptr<ScenarioWorld> currentScenarioWorld() {
  std::lock_guard<std::mutex> lock(installed().lock);
  return installed().world;
}

ScopedScenarioWorld::ScopedScenarioWorld(std::shared_ptr<ScenarioWorld> world)
    : m_Previous(exchangeInstalled(std::move(world))) {}

ScopedScenarioWorld::~ScopedScenarioWorld() { exchangeInstalled(std::move(m_Previous)); }

}  // namespace grelk
