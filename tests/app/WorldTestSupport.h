#pragma once
// A World on the null driver with its settings and game data in a private
// folder, and helpers to wait for its ticks and to run work on its thread.
// Each test ends with the exit sequence, so the next one starts with a fresh
// game state.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "app/AppTestSupport.h"
#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "game/app/GameData.h"
#include "game/app/Settings.h"
#include "game/app/World.h"
#include "tests/support/WaitFor.h"

namespace worldtest {

using Clock = std::chrono::steady_clock;

class WorldFixture : public testing::Test {
 protected:
  WorldFixture() {
    parts.driverType = irr::video::EDT_NULL;
    const std::string gameDataFile = folder / "gamedata.dat";
    const std::string saves = folder / "saves";
    // As start-up does: the game state's record, read from its file.
    grelk::Gamestate::setGameDataFactory([gameDataFile, saves] {
      auto data = std::make_shared<grelk::GameData>(gameDataFile, saves);
      data->load();
      return data;
    });
  }

  void TearDown() override {
    if (world && started && !stopped) stopWorld();
    world.reset();
    grelk::Gamestate::shutdown();
    grelk::Gamestate::setGameDataFactory(nullptr);
  }

  // The options of the run (settings file in the private folder).
  std::shared_ptr<grelk::Options> makeOptions(const std::vector<std::string>& arguments = {}) {
    options = std::make_shared<grelk::Options>(folder / "settings.cfg");
    options->parseCommandLine(arguments);
    grelk::Gamestate::get().setOptions(options);
    return options;
  }

  void makeWorld() {
    if (!options) makeOptions();
    world = std::make_shared<grelk::World>(options, parts);
    grelk::Gamestate::get().setWorld(world);
  }

  void startWorld() {
    if (!world) makeWorld();
    ASSERT_TRUE(world->runInit());
    ASSERT_TRUE(world->runStart());
    started = true;
  }

  void stopWorld() {
    EXPECT_TRUE(world->runStop());
    EXPECT_TRUE(world->runDestroy());
    stopped = true;
  }

  std::shared_ptr<framework::Processing> bus() const { return world->getMessageService(); }

  // Runs the work on the World thread and waits for it.
  void onWorld(const std::function<void()>& work) { ASSERT_TRUE(world->getWorker()->invokeAndWait(work)); }

  // Waits until the condition holds, or the time is up.
  static bool waitFor(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = testsupport::kPatience) {
    return testsupport::waitFor(condition, limit);
  }

  // Waits until at least n more ticks have run.
  bool waitTicks(long long n) {
    const long long target = world->getTickCount() + n;
    return waitFor([&] { return world->getTickCount() >= target; });
  }

  apptest::TempFolder folder;
  grelk::WorldParts parts;
  std::shared_ptr<grelk::Options> options;
  std::shared_ptr<grelk::World> world;
  bool started = false;
  bool stopped = false;
};

}  // namespace worldtest
