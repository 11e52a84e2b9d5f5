// The World container: its stages, its message handlers, the exit request
// and the save at stop, on the null driver.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/WorldTestSupport.h"
#include "framework/Entity.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/platform/ThreadName.h"
#include "game/graphics/Graphics.h"
#include "game/gui/GUI.h"
#include "game/input/EventReceiver.h"
#include "game/physics/Physics.h"
#include "tests/support/WaitFor.h"

namespace {

namespace msg = framework::messages;
using ContinueMessage = msg::ResumePlayMessage;
using PauseMessage = msg::LeavePlayMessage;
using ExitMessage = msg::ExitRequestedMessage;
using RespawnMessage = msg::RespawnMessage;
using HideMenusMessage = msg::HideMenusMessage;
using std::chrono::milliseconds;

// The game starts the World was asked for: "name new @thread".
class StartRecorder {
 public:
  // Runs on whichever thread performs the start, and that thread's name goes into the entry. A
  // load of "Alpha" on the World's thread is kept as "Alpha load @World", so one comparison checks
  // name, kind and thread.
  void add(const grelk::NewGameData& data) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Starts.push_back(data.getWorldName() + (data.isNewGame() ? " new" : " load") + " @" +
                       framework::platform::currentThreadName());
  }
  // Returns a copy made under the lock, so a test can compare it even if another thread adds an
  // entry meanwhile.
  std::vector<std::string> starts() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Starts;
  }

 private:
  mutable std::mutex m_Mutex;
  std::vector<std::string> m_Starts;
};

// Stands in for the menus and counts the calls instead of opening windows. The counters are atomic
// so that they can be raised on one thread and read on another.
class CountingGui : public grelk::GraphicsGui {
 public:
  void setDevice(irr::IrrlichtDevice*) override {}
  void createWindows() override { ++created; }
  void hideAllWindows() override { ++hidden; }
  void hideVisibleWindows() override { ++hiddenWithoutMenu; }
  void render() override {}
  std::atomic<int> created{0};
  std::atomic<int> hidden{0};
  std::atomic<int> hiddenWithoutMenu{0};
};

class WorldContainer : public worldtest::WorldFixture {
 protected:
  // The recorder is put in before the World is built, so a requested start is written down rather
  // than carried out. Tests fill in their other parts before startWorld() for the same reason.
  WorldContainer() {
    parts.startGame = [this](grelk::World&, const grelk::NewGameData& data) { starts.add(data); };
  }
  // A started entity keeps itself through its own handlers until its
  // shutdown, which the processing would run for one it held.
  ~WorldContainer() override {
    for (const auto& player : m_StartedPlayers) player->shutdown();
  }

  // Writes a game-data file that names the world played last.
  // A world played before: remembered, and its folder kept under "saves".
  void playedBefore(const std::string& name) {
    std::filesystem::create_directories(folder / ("saves/" + name));
    grelk::GameData data(folder / "gamedata.dat", folder / "saves");
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(data.setWorldName(name));
    ASSERT_TRUE(data.save());
  }

  // The player is initialised, then started, and only then stored in the game state, so the World
  // finds a player that is already running. It is also noted in m_StartedPlayers, which lets the
  // destructor shut it down.
  std::shared_ptr<framework::Entity> makeStartedPlayer() {
    auto player = std::make_shared<framework::Entity>(framework::Entity::Position(), bus());
    player->init();
    player->start();
    grelk::Gamestate::get().setPlayer(player);
    m_StartedPlayers.push_back(player);
    return player;
  }

  // Starts the World with these arguments, recording the Continue button
  // and the loads it asks for.
  void startWith(const std::vector<std::string>& arguments) {
    makeOptions(arguments);
    makeWorld();
    // Connected between makeWorld() and startWorld(): the bus has to exist, and the start stage
    // itself sends these messages, so a later connection would miss them.
    bus()->getDispatcher().connect<grelk::gui::ContinueButtonSetStateMessage>(
        [this](const grelk::gui::ContinueButtonSetStateMessage& m) { buttons.push_back(m.isEnabled()); });
    bus()->getDispatcher().connect<grelk::LoadGameMessage>(
        [this](const grelk::LoadGameMessage& m) { loads.push_back(m.getWorldName()); });
    startWorld();
    onWorld([] {});  // a posted start has run
  }

  StartRecorder starts;
  std::vector<bool> buttons;        // the start stage's thread, then the test's
  std::vector<std::string> loads;

 private:
  std::vector<std::shared_ptr<framework::Entity>> m_StartedPlayers;
};

TEST_F(WorldContainer, StagesBringThePartsUpAndDownOnTheWorldThread) {
  startWorld();
  grelk::Gamestate& state = grelk::Gamestate::get();
  EXPECT_EQ(state.getProcessing(), bus());
  const std::shared_ptr<grelk::Graphics> graphics = world->getGraphics();
  ASSERT_TRUE(graphics);
  EXPECT_EQ(state.getGraphics(), graphics);
  EXPECT_EQ(state.getPhysics(), world->getPhysics());
  ASSERT_NE(graphics->engineForTests().device, nullptr);
  // Graphics and Physics share the World's thread.
  EXPECT_EQ(graphics->getWorker(), world->getWorker());
  EXPECT_EQ(world->getPhysics()->getWorker(), world->getWorker());
  EXPECT_EQ(world->getWorker()->getName(), "World");
  // The input comes back as a base type; the cast shows that the window was given the game's own
  // receiver.
  auto receiver = std::dynamic_pointer_cast<grelk::EventReceiverClass>(graphics->getInput());
  ASSERT_TRUE(receiver);
  EXPECT_FALSE(receiver->isMouseLook());
  EXPECT_TRUE(waitTicks(3));
  // A wait of zero asks for the state without blocking: after three ticks nobody may have
  // requested the exit.
  EXPECT_FALSE(world->getExitFuture().wait_for(milliseconds(0)) == std::future_status::ready);

  stopWorld();
  EXPECT_TRUE(state.isPaused());
  EXPECT_FALSE(world->isRunning());
  EXPECT_EQ(world->getMessageService(), nullptr);
  // The exit sequence joins "Keys" (made with the window) and then "World".
  std::vector<std::string> names;
  for (const auto& worker : state.getWorkersToStop()) names.push_back(worker->getName());
  EXPECT_EQ(names, (std::vector<std::string>{"Keys", "World"}));
  // Read after the stop and compared again after two round trips to the World's thread, so a loop
  // that was still running would show up as a higher count.
  const long long ticks = world->getTickCount();
  // A tick that went on would be queued ahead of each of these calls.
  onWorld([] {});
  onWorld([] {});
  EXPECT_EQ(world->getTickCount(), ticks);
}

TEST_F(WorldContainer, ExitIsRequestedOnceAndAStartedPlayerDropsItsTools) {
  startWorld();
  std::shared_ptr<framework::Entity> player = makeStartedPlayer();
  // Each pair holds the deselect-tool and drop-weapon flags of one message. The exit must send a
  // single message with both set.
  std::vector<std::pair<bool, bool>> drops;
  player->connect<msg::DeactivateAllToolsMessage>([&](const msg::DeactivateAllToolsMessage& m) {
    drops.emplace_back(m.getDeselectTool(), m.getDropWeapon());
  });
  std::shared_future<void> exit = world->getExitFuture();
  bus()->send(ExitMessage());
  // The zero wait shows that the request has been dealt with by the time send() returns.
  ASSERT_EQ(exit.wait_for(milliseconds(0)), std::future_status::ready);
  EXPECT_EQ(drops, (std::vector<std::pair<bool, bool>>{{true, true}}));
  // A second request changes nothing and throws nothing.
  EXPECT_NO_THROW(bus()->send(ExitMessage()));
  // A future can be made ready just once, so a repeated request has to be recognised before it
  // tries again, whether it comes as a message or as a direct call.
  EXPECT_NO_THROW(world->requestExit());
  EXPECT_TRUE(world->isExitRequested());
}

TEST_F(WorldContainer, APlayerNotYetStartedIsLeftAloneAtExit) {
  startWorld();
  // Neither init() nor start() is called here. The exit must still go through, but no tool message
  // may reach this player.
  auto player = std::make_shared<framework::Entity>(framework::Entity::Position(), bus());
  grelk::Gamestate::get().setPlayer(player);
  int drops = 0;
  player->connect<msg::DeactivateAllToolsMessage>([&](const msg::DeactivateAllToolsMessage&) { ++drops; });
  bus()->send(ExitMessage());
  EXPECT_TRUE(world->isExitRequested());
  EXPECT_EQ(drops, 0);
}

TEST_F(WorldContainer, ALastWorldEnablesContinue) {
  playedBefore("Alpha");
  startWith({});
  // Without the option the last world is offered, not opened: one enabling message, no load
  // message and no start.
  EXPECT_EQ(buttons, std::vector<bool>{true});
  EXPECT_TRUE(loads.empty());
  EXPECT_TRUE(starts.starts().empty());
}

TEST_F(WorldContainer, TheContinueOptionLoadsTheLastWorldAtOnce) {
  playedBefore("Alpha");
  startWith({"--continue"});
  EXPECT_EQ(buttons, std::vector<bool>{true});
  // The option adds a load message for the remembered name, and that message leads to a single
  // start on the World's thread, as a load and not as a new game.
  EXPECT_EQ(loads, std::vector<std::string>{"Alpha"});
  EXPECT_EQ(starts.starts(), std::vector<std::string>{"Alpha load @World"});
}

TEST_F(WorldContainer, NoLastWorldLeavesContinueAlone) {
  makeWorld();
  // This local counter hides the fixture's vector of the same name, which is filled by startWith()
  // and not used here. No world was played before, so no message may raise it.
  int buttons = 0;
  bus()->getDispatcher().connect<grelk::gui::ContinueButtonSetStateMessage>(
      [&](const grelk::gui::ContinueButtonSetStateMessage&) { ++buttons; });
  startWorld();
  EXPECT_EQ(buttons, 0);
}

TEST_F(WorldContainer, TheMenuPausesTheSimulationAndContinueResumesARunningGame) {
  startWorld();
  bus()->send(PauseMessage());
  EXPECT_TRUE(world->isSimulationPaused());
  // Marks a game as running. With this flag Continue resumes the simulation; without it the same
  // message loads the last world, as the next test shows.
  grelk::Gamestate::get().getGameData()->setWorldActive(true);
  bus()->send(ContinueMessage());
  EXPECT_FALSE(world->isSimulationPaused());
  EXPECT_TRUE(starts.starts().empty());
}

TEST_F(WorldContainer, ContinueWithoutARunningGameLoadsTheLastWorld) {
  playedBefore("Vault");
  startWorld();
  bus()->send(ContinueMessage());
  // The start is posted to the World's thread, so this empty call waits until that thread has
  // worked through what was queued before it.
  onWorld([] {});
  EXPECT_EQ(starts.starts(), (std::vector<std::string>{"Vault load @World"}));
}

TEST_F(WorldContainer, ANewGameShowsTheStoryAndStartsOnTheWorldThread) {
  makeWorld();
  // Each entry pairs a command with a window type. Recording begins before the World starts, so
  // the comparison below allows one such message for the start and the new game together.
  std::vector<std::pair<int, int>> windows;
  bus()->getDispatcher().connect<grelk::gui::GuiMessage>(
      [&](const grelk::gui::GuiMessage& m) { windows.emplace_back(m.getCommand(), m.getWindowType()); });
  startWorld();
  bus()->send(grelk::NewGameMessage("Beta"));
  onWorld([] {});
  EXPECT_EQ(windows, (std::vector<std::pair<int, int>>{{0, 4}}));
  EXPECT_EQ(starts.starts(), (std::vector<std::string>{"Beta new @World"}));
}

TEST_F(WorldContainer, LoadingAndTheHideMessageHideTheMenus) {
  auto gui = std::make_shared<CountingGui>();
  // The factory ignores its arguments and hands out the prepared object, which leaves the test
  // with a pointer to the counters the World raises.
  parts.makeGui = [gui](const std::shared_ptr<framework::Worker>&,
                        const std::shared_ptr<framework::irrlicht::IrrUtils>&) { return gui; };
  startWorld();
  EXPECT_EQ(world->getGui(), gui);
  EXPECT_EQ(gui->created.load(), 1);
  // The start may already have hidden the windows, so the later check compares with this value
  // instead of zero.
  const int afterStart = gui->hidden.load();
  bus()->send(grelk::LoadGameMessage("Gamma"));
  bus()->send(HideMenusMessage());
  onWorld([] {});
  // Both hide the menus without opening the start menu over the game.
  EXPECT_EQ(gui->hiddenWithoutMenu.load(), 2);
  EXPECT_EQ(gui->hidden.load(), afterStart);
  EXPECT_EQ(starts.starts(), (std::vector<std::string>{"Gamma load @World"}));
}

// The game's menus without their toolkit: what the World does with them.
class MenusWithoutWindows : public grelk::GUI {
 public:
  using GUI::GUI;
  void createWindows() override {}
};

TEST_F(WorldContainer, TheGamesMenusAreKeptInTheGameState) {
  std::shared_ptr<grelk::GUI> made;
  parts.makeGui = [&made](const std::shared_ptr<framework::Worker>& worker,
                          const std::shared_ptr<framework::irrlicht::IrrUtils>& utils) {
    // The constructor takes the utilities first and the worker second, the reverse of the
    // factory's own parameters.
    made = std::make_shared<MenusWithoutWindows>(utils, worker);
    return made;
  };
  startWorld();
  // Still null if the start did not call the factory, in which case the comparisons below would
  // mean nothing.
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(world->getGui(), made);
  EXPECT_EQ(grelk::Gamestate::get().getGui(), made);
  EXPECT_EQ(made->getWorker(), world->getWorker());
}

TEST_F(WorldContainer, BridgesAndRespawnsGoToTheirParts) {
  std::vector<double> bridgeEnds;
  std::shared_ptr<framework::Entity> respawned;
  parts.buildBridge = [&](const grelk::BuildBridgeMessage& m) {
    // The two x values are enough to tell the ends apart: 1 for the start and 9 for the end must
    // arrive in that order.
    bridgeEnds = {m.getStart().x, m.getEnd().x};
  };
  parts.respawnPlayer = [&](const std::shared_ptr<framework::Entity>& player) { respawned = player; };
  startWorld();
  bus()->send(grelk::BuildBridgeMessage(framework::Vector4d(1, 0, 0, 0), framework::Vector4d(9, 0, 0, 0), {}));
  EXPECT_EQ(bridgeEnds, (std::vector<double>{1.0, 9.0}));
  bus()->send(RespawnMessage());  // no player: nothing to respawn
  EXPECT_FALSE(respawned);
  std::shared_ptr<framework::Entity> player = makeStartedPlayer();
  bus()->send(RespawnMessage());
  EXPECT_EQ(respawned, player);
}

TEST_F(WorldContainer, WithoutTheGamePartsRequestsAreRefusedInOneLine) {
  // Fresh parts also drop the start recorder set by the fixture. The driver alone is put back, so
  // that no real window is needed.
  parts = grelk::WorldParts();
  parts.driverType = irr::video::EDT_NULL;
  apptest::LogCapture log;
  startWorld();
  bus()->send(grelk::NewGameMessage("Delta"));
  bus()->send(grelk::BuildBridgeMessage());
  onWorld([] {});
  EXPECT_EQ(log.count({"[warn ] ", "cannot start or load a game", "Delta"}), 1u);
  EXPECT_EQ(log.count({"[warn ] ", "No chunk grid"}), 1u);
}

TEST_F(WorldContainer, StopSavesTheGameDataAndTheSettings) {
  bool gameSaved = false;
  // The assignment's value is returned, so the callback notes that it was called and reports
  // success in one expression.
  parts.saveRunningGame = [&](grelk::World&) { return gameSaved = true; };
  startWorld();
  stopWorld();
  EXPECT_FALSE(gameSaved);  // no game was running
  EXPECT_TRUE(std::filesystem::exists(folder / "gamedata.dat"));
  EXPECT_TRUE(std::filesystem::exists(folder / "settings.cfg"));
}

TEST_F(WorldContainer, ARunningGameIsSavedWithTheRest) {
  bool gameSaved = false;
  // The callback writes to a local variable, so the stop that runs it has to happen inside the
  // test body, while that variable exists.
  parts.saveRunningGame = [&](grelk::World&) { return gameSaved = true; };
  startWorld();
  // The active flag is what makes the stop call saveRunningGame; the test before leaves it unset
  // and expects no call.
  grelk::Gamestate::get().getGameData()->setWorldActive(true);
  stopWorld();
  EXPECT_TRUE(gameSaved);
}

TEST_F(WorldContainer, AFailedSaveAtExitIsLoggedAndTheOtherFilesAndTheStopGoOn) {
  parts.saveRunningGame = [](grelk::World&) { return false; };
  bool unloaded = false;
  parts.unloadGrid = [&] { unloaded = true; };
  startWorld();
  grelk::Gamestate::get().getGameData()->setWorldActive(true);
  // Capturing begins after the start, so the count below covers lines logged by the stop alone.
  apptest::LogCapture log;
  stopWorld();
  EXPECT_EQ(log.count({"[error] ", "could not be saved completely at exit"}), 1u);
  EXPECT_TRUE(std::filesystem::exists(folder / "gamedata.dat"));
  EXPECT_TRUE(std::filesystem::exists(folder / "settings.cfg"));
  // The grid is unloaded although the save failed, so the stop did not break off at the error.
  EXPECT_TRUE(unloaded);
}

TEST_F(WorldContainer, ASettingsFileThatCannotBeWrittenIsLoggedAndKeepsItsOldContent) {
  // The start comes first, so that it does not meet the folder which then takes the place of the
  // settings file.
  startWorld();
  // The settings file's place is taken by a folder: no write can replace it.
  std::filesystem::create_directory(folder / "settings.cfg");
  // The file inside keeps the folder from being removed as an empty one, and its content shows
  // afterwards whether anything was touched.
  apptest::writeFile(folder / "settings.cfg/keep", "old");
  apptest::LogCapture log;
  stopWorld();
  EXPECT_EQ(log.count({"[error] ", "could not be saved completely at exit"}), 1u);
  EXPECT_EQ(apptest::readFile(folder / "settings.cfg/keep"), "old");
  EXPECT_TRUE(std::filesystem::exists(folder / "gamedata.dat"));
}

TEST_F(WorldContainer, AStopFromOutsideATickIsWholeWhenRunStopReturns) {
  bool unloaded = false;
  parts.unloadGrid = [&] { unloaded = true; };
  startWorld();
  // Two ticks show that the loop is running; without them an unchanged count after the stop would
  // prove nothing.
  ASSERT_TRUE(waitTicks(2)) << "the tick loop runs";
  // Called from the test's own thread and not from within a tick, so the call may finish the whole
  // stop before it returns.
  ASSERT_TRUE(world->runStop());
  // Nothing of the stop is left for later: a destroy sent now cannot
  // overtake it.
  EXPECT_TRUE(unloaded);
  EXPECT_TRUE(std::filesystem::exists(folder / "gamedata.dat"));
  const long long ticks = world->getTickCount();
  onWorld([] {});  // a tick queued before the stop has had its turn
  EXPECT_EQ(world->getTickCount(), ticks) << "the loop has ended";
  EXPECT_TRUE(world->runDestroy());
  // The stop and destroy stages were run by hand, so the fixture's flag has to be set by hand as
  // well.
  stopped = true;
}

TEST_F(WorldContainer, AStopFiredInsideATickFinishesBehindThatTick) {
  std::atomic<bool> unloaded{false};
  parts.unloadGrid = [&] { unloaded = true; };
  startWorld();
  std::atomic<int> stopsFired{0};
  // Starts as true, the failing value, so a handler that did not get to write it cannot pass the
  // check below.
  std::atomic<bool> unloadedInsideTheTick{true};
  // The day factor goes out inside each tick, on the World thread.
  bus()->getDispatcher().connect<msg::DayfactorMessage>([&](const msg::DayfactorMessage&) {
    // The first tick sees 0 and goes on to fire the stop. A later tick would still raise the
    // counter before returning, and the expected count of 1 would then fail.
    if (stopsFired++ > 0) return;
    world->runStop();
    // Read straight after runStop() returns, with the tick still under way: the grid must not be
    // unloaded yet, because the rest of the tick may need it.
    unloadedInsideTheTick = unloaded.load();
  });
  // The unloading follows on the World's thread once the tick is over, so the test polls an atomic
  // flag for it.
  ASSERT_TRUE(waitFor([&] { return unloaded.load(); }));
  EXPECT_FALSE(unloadedInsideTheTick) << "the tick still ran when the stop was fired";
  EXPECT_EQ(stopsFired.load(), 1) << "no tick ran after the stop";
  EXPECT_TRUE(world->runDestroy());
  stopped = true;
}

TEST_F(WorldContainer, AClosedWindowEndsTheGame) {
  startWorld();
  apptest::LogCapture log;
  // The device lives on the World's thread, so it is closed there. The loop notices the closed
  // window later, which is why the exit is awaited with patience and not with a zero wait.
  onWorld([this] { world->getGraphics()->engineForTests().device->closeDevice(); });
  EXPECT_EQ(world->getExitFuture().wait_for(testsupport::kPatience), std::future_status::ready);
  EXPECT_EQ(log.count({"[info ] ", "The game window was closed"}), 1u);
}

TEST_F(WorldContainer, AWindowThatCannotOpenEndsTheGameCleanly) {
  // A driver this engine does not have on Linux: the device fails as it
  // does on a machine without a display.
  parts.driverType = irr::video::EDT_DIRECT3D9;
  // Set up before the start, because the device is created, and fails, during it.
  apptest::LogCapture log;
  startWorld();
  // A zero wait is enough: the exit has been requested by the time startWorld() returns.
  EXPECT_EQ(world->getExitFuture().wait_for(milliseconds(0)), std::future_status::ready);
  EXPECT_EQ(log.count({"[error] ", "Could not create graphics devices."}), 1u);
  EXPECT_EQ(log.count({"[info ] ", "No game window, so the game ends"}), 1u);
  // The stop must also get through when there is no window.
  stopWorld();
}

TEST_F(WorldContainer, AddEntityFromAnyThreadReachesTheGame) {
  startWorld();
  auto entity = std::make_shared<framework::Entity>(framework::Entity::Position(), bus());
  world->addEntity(entity);
  // Adding just hands the entity over; it is started later on another thread, so its stage is
  // polled.
  EXPECT_TRUE(waitFor([&] { return entity->getStage() == framework::LifecycleHooks::Started; }));
}

TEST_F(WorldContainer, ChunkUpdatesAreCountedPerSecondAndForgottenAfterTen) {
  // The clock given to the World reads this variable, so time moves when the test changes it and
  // no sleeping is needed. The World is made but not started.
  double now = 100.0;
  makeWorld();
  world->setClock([&now] { return now; });
  world->countChunkUpdate();
  now += 0.5;
  world->countChunkUpdate();
  EXPECT_EQ(world->getChunkUpdateCount(), 2);
  now += 1.0;  // 1.5 s after the window began
  world->countChunkUpdate();
  // The update at 101.5 opened a new window, so the two earlier ones no longer count.
  EXPECT_EQ(world->getChunkUpdateCount(), 1);
  now += 9.9;
  // The time is now 111.4, which is 9.9 seconds after the last update, so its count is still kept.
  EXPECT_EQ(world->getChunkUpdateCount(), 1);
  now += 0.2;  // more than ten seconds
  // At 111.6 the last update is 10.1 seconds old and the count falls to zero.
  EXPECT_EQ(world->getChunkUpdateCount(), 0);
}

}  // namespace
