#pragma once
// grelk::World: the running game. A container named "World" with a worker of
// its own, "World", on which the Graphics and Physics containers run too (the
// render thread). It owns the Processing (every entity and the game's
// message service), Graphics, Physics, the LAN host and client and the sound
// engine, and brings them up and down in a fixed order:
//
//   init    Processing init; Graphics (window), Physics, network host and
//           client, sound engine (handed to the Processing); mouse look off
//   start   the eight handlers (216 217 218 219 220 66 213 226) on the bus;
//           Physics, Graphics and Processing started; Continue button; first tick
//   stop    pass 1: paused, handlers cut; pass 2 (queued behind the tick
//           that is already posted): save, grid unloaded, Graphics, Physics
//           and Processing stopped
//   destroy Physics, Graphics and Processing destroyed; the "World" worker
//           listed in the game state, which joins it at exit
//
// The tick (WorldTick.cpp) is the main loop: a task that does one frame and
// posts itself again, with no sleep. The exit request (message 220, or the
// window being closed) fulfils the exit promise once; the entry point waits
// on it and then stops and destroys the World.
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

#include "framework/Container.h"
#include "game/app/WorldParts.h"

namespace framework {
class Entity;
class Processing;
namespace engine {
class SoundEngine;
}
}  // namespace framework

namespace grelk {

class Graphics;
class GraphicsGui;
class LoadGameMessage;
class NewGameMessage;
class Options;
class Physics;
class WorldGraphicsEnvironment;

class World : public Container, public std::enable_shared_from_this<World> {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;
  using ProcessingPtr = std::shared_ptr<framework::Processing>;
  using Clock = std::function<double()>;

  // A frame longer than this (the machine slept) is logged at debug level.
  static constexpr double kSlowFrameSeconds = 500.0;

  // Must be held by std::shared_ptr (queued ticks hold it weakly).
  explicit World(const std::shared_ptr<Options>& options, WorldParts parts = WorldParts());
  ~World() override;

  // Puts an entity into the game: on the World thread at once, else posted
  // there without waiting.
  void addEntity(const EntityPtr& entity);
  // The game's message service (empty once the World is destroyed).
  ProcessingPtr getMessageService() const;
  // The sound engine made at init (empty before it and once destroyed).
  std::shared_ptr<framework::engine::SoundEngine> getSoundEngine() const;

  // Chunk meshes rebuilt: a count per one-second window, read by the debug
  // text (a window older than ten seconds starts again from 0).
  void countChunkUpdate();
  int getChunkUpdateCount();
  void setFogEnabled(bool on) { m_FogEnabled.store(on); }
  bool isFogEnabled() const { return m_FogEnabled.load(); }

  // Ready once the user asked to leave; the entry point waits on it.
  std::shared_future<void> getExitFuture() const { return m_ExitFuture; }
  // Fulfils the exit promise; only the first call does anything.
  void requestExit();
  bool isExitRequested() const { return m_ExitRequested.load(); }

  // ---- the main loop (WorldTick.cpp), World thread only
  void tick();
  // Posts tick() while the running flag is set.
  void scheduleTick();
  // Seconds the last tick measured (also the game state's frame time).
  double getLastFrameSeconds() const { return m_LastFrameSeconds.load(); }
  // Ticks since the World started (for the debug text and benchmarks).
  long long getTickCount() const { return m_TickCount.load(); }

  // Cleared for good by the stop stage; a game start clears it while it
  // swaps worlds and sets it again before it schedules the next tick.
  bool isRunning() const { return m_Running.load(); }
  void setRunning(bool running) { m_Running.store(running); }
  // While set, the tick leaves the physics world still (menu up).
  bool isSimulationPaused() const { return m_SimulationPaused.load(); }
  void setSimulationPaused(bool paused) { m_SimulationPaused.store(paused); }

  // Saves the running game (when one is active), the game data and the
  // settings. A failed write is logged and leaves the old file whole; the
  // other files are still written. False when anything failed.
  bool saveWorld();
  // Reads the running game's world file and player file back (World
  // thread); false when no game runs or its world file was not read.
  bool loadWorld();
  // Starts, loads or continues a game through the game's start part.
  void startGame(const NewGameData& data);

  std::shared_ptr<Graphics> getGraphics() const;
  std::shared_ptr<Physics> getPhysics() const;
  std::shared_ptr<NetworkWorld> getNetworkHost() const;
  std::shared_ptr<Options> getOptions() const { return m_Options; }
  const WorldParts& getParts() const { return m_Parts; }
  // The menus, once Graphics has made them.
  std::shared_ptr<GraphicsGui> getGui() const;
  void setGui(const std::shared_ptr<GraphicsGui>& gui);

  // The World's clock, for frame times and the chunk-update window:
  // monotonic seconds unless a test gives another. Set before the init
  // stage; the chunk-update window starts again from the new clock.
  void setClock(Clock clock);

  // ---- handlers of the game's messages (connected by the start stage)
  void continueGame();
  void pauseSimulation();
  void onNewGame(const NewGameMessage& message);
  void onLoadGame(const LoadGameMessage& message);
  void onExitRequested();
  void onBuildBridge(const BuildBridgeMessage& message);
  void respawnPlayer();
  void hideGuiWindows();

 private:
  void initStage();
  void startStage();
  void stopStage();
  void destroyStage();
  void createGraphics();
  void createPhysics();
  void createNetworkServer();
  void createNetworkClient();
  // Closes the LAN host and client (their sockets, workers and avatars).
  void stopNetwork();
  void createSoundEngine();
  void connectHandlers();
  // Runs the call on the World thread later, while the World lives.
  void postToWorld(std::function<void(World&)> call);
  // After a frame: a closed window ends the game.
  void checkWindowClosed();

  const WorldParts m_Parts;
  // Borrowed: the entry point owns the options.
  std::shared_ptr<Options> m_Options;
  mutable std::mutex m_PartsLock;  // the handles below; the stages set them
  // Owned, with their stages: the game state only publishes copies.
  std::shared_ptr<Graphics> m_Graphics;
  // Owned; Graphics borrows it, and it sees this World only weakly.
  std::shared_ptr<WorldGraphicsEnvironment> m_GraphicsEnvironment;
  std::shared_ptr<Physics> m_Physics;
  // Borrowed: Graphics makes the menus and owns them; kept to hide them.
  std::shared_ptr<GraphicsGui> m_Gui;
  // Owned: created here, stages run here; the game state's copy keeps it
  // until the exit sequence has joined its worker.
  ProcessingPtr m_Processing;
  // Owned: made through the parts in the init stage.
  std::shared_ptr<NetworkWorld> m_NetworkHost;
  std::shared_ptr<NetworkWorldClient> m_NetworkClient;
  // Owned; the Processing borrows it to start and stop it with itself.
  std::shared_ptr<framework::engine::SoundEngine> m_SoundEngine;

  std::mutex m_ChunkCountLock;
  int m_ChunkUpdateCount = 0;
  double m_ChunkWindowStart = 0.0;
  std::atomic<bool> m_FogEnabled{false};

  std::atomic<bool> m_Running{true};
  std::atomic<bool> m_SimulationPaused{false};
  Clock m_Clock;
  double m_LastTickTime = 0.0;  // World thread
  std::atomic<double> m_LastFrameSeconds{0.0};
  std::atomic<long long> m_TickCount{0};
  bool m_WindowClosedSeen = false;  // World thread
  bool m_InTick = false;            // World thread: a stop fired inside a tick waits for its end

  std::promise<void> m_ExitPromise;
  std::shared_future<void> m_ExitFuture;
  std::atomic<bool> m_ExitRequested{false};
};

}  // namespace grelk
