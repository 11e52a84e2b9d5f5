#pragma once
// The process-wide state through which the parts of the game find each
// other: the player, the World, Graphics and Physics containers, the menus,
// the grid, the islands, the Processing, the game-data record, the settings,
// a few per-frame values and the workers to stop at exit. It holds no logic:
// each member is published by the part that creates the object (the game's
// composition root, game/app) and read by the others only where nothing was
// handed to them: a dependency passed in always wins over a look-up here.
// Apart from the game-data record, the game state owns nothing it holds: its
// handles keep their objects alive until the exit sequence, no longer.
//
// One instance, created on first use by whichever thread asks first (the
// creation is locked). Every member is read and written through its
// accessors, which are safe from any thread; handles come back as copies.
//
// Exit: shutdown() stops and joins every listed worker (and the Processing's
// "ProcessingWorker") from the calling thread, releases what the Processing
// still holds, deletes the game state and logs "***********************Exited".
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include "framework/math/GrelkVector.h"
#include "framework/interfaces/GameObjects.h"

namespace framework {
class Entity;
class Processing;
class Worker;
}  // namespace framework

namespace grelk {

class Gamestate {
 public:
  using GameDataFactory = std::function<std::shared_ptr<GameData>()>;

  // The instance, created now when there is none yet.
  static Gamestate& get();
  static void createInstance() { get(); }
  static bool exists();
  // The exit sequence (see above). Nothing when there is no game state.
  static void shutdown();
  // Makes the game-data record when the game state is born (the game
  // registers one that binds and loads "gamedata.dat"); none: no record.
  static void setGameDataFactory(GameDataFactory factory);

  virtual ~Gamestate();
  Gamestate(const Gamestate&) = delete;
  Gamestate& operator=(const Gamestate&) = delete;

  std::shared_ptr<framework::Entity> getPlayer() const;
  void setPlayer(const std::shared_ptr<framework::Entity>& player);
  std::shared_ptr<World> getWorld() const;
  void setWorld(const std::shared_ptr<World>& world);
  std::shared_ptr<Graphics> getGraphics() const;
  void setGraphics(const std::shared_ptr<Graphics>& graphics);
  std::shared_ptr<Physics> getPhysics() const;
  void setPhysics(const std::shared_ptr<Physics>& physics);
  std::shared_ptr<GUI> getGui() const;
  void setGui(const std::shared_ptr<GUI>& gui);
  std::shared_ptr<Grid> getGrid() const;
  void setGrid(const std::shared_ptr<Grid>& grid);
  std::shared_ptr<framework::Processing> getProcessing() const;
  void setProcessing(const std::shared_ptr<framework::Processing>& processing);
  std::shared_ptr<GameData> getGameData() const;
  std::shared_ptr<Options> getOptions() const;
  void setOptions(const std::shared_ptr<Options>& options);
  std::shared_ptr<IslandManager> getIslandManager() const;
  void setIslandManager(const std::shared_ptr<IslandManager>& islandManager);

  // Set when the World begins to stop; never cleared. Containers may keep
  // the flag's address.
  bool isPaused() const { return m_Paused.load(); }
  void setPaused(bool paused) { m_Paused.store(paused); }
  const std::atomic<bool>& pausedFlag() const { return m_Paused; }
  bool isPhysicsDebugDraw() const { return m_PhysicsDebugDraw.load(); }
  void setPhysicsDebugDraw(bool draw) { m_PhysicsDebugDraw.store(draw); }
  void togglePhysicsDebugDraw() { m_PhysicsDebugDraw.store(!m_PhysicsDebugDraw.load()); }

  // The reach of the loaded region around the player, in cells.
  framework::GrelkVector<4, double, 0> getViewRange() const;
  void setViewRange(const framework::GrelkVector<4, double, 0>& range);
  // Seconds since the previous World tick.
  double getDeltaTime() const { return m_DeltaTime.load(); }
  void setDeltaTime(double seconds) { m_DeltaTime.store(seconds); }
  std::atomic<double>& deltaTime() { return m_DeltaTime; }
  // How long the last Graphics frame took, in whole milliseconds.
  double getGraphicsFrameTime() const { return m_GraphicsFrameTime.load(); }
  void setGraphicsFrameTime(double milliseconds) { m_GraphicsFrameTime.store(milliseconds); }

  // Workers that must outlive their owners' stages; stopped and joined, in
  // this order, by shutdown().
  void addWorkerToStop(const std::shared_ptr<framework::Worker>& worker);
  std::list<std::shared_ptr<framework::Worker>> getWorkersToStop() const;

 private:
  Gamestate();

  // Members in the order of their release (last first).
  mutable std::mutex m_Lock;  // guards every handle below
  // Borrowed: the Processing's entity list owns the player; the game start
  // publishes the current one.
  std::shared_ptr<framework::Entity> m_Player;
  // Borrowed: the entry point (runGame) owns the World.
  std::shared_ptr<World> m_World;
  // Borrowed: the World owns Graphics and Physics and runs their stages.
  std::shared_ptr<Graphics> m_Graphics;
  std::shared_ptr<Physics> m_Physics;
  std::atomic<bool> m_Paused{false};
  std::atomic<bool> m_PhysicsDebugDraw{false};
  // Borrowed: whoever makes the menus owns them (none publishes them yet).
  std::shared_ptr<GUI> m_Gui;
  // Borrowed: the game start owns the grid and the island manager of the
  // running game and replaces them with the next.
  std::shared_ptr<Grid> m_Grid;
  // Borrowed: the World creates the Processing and runs its stages; this
  // handle is the last, and the exit sequence destroys it after every
  // worker has been joined.
  std::shared_ptr<framework::Processing> m_Processing;
  // Owned: made by the registered factory when the game state is born.
  std::shared_ptr<GameData> m_GameData;
  // Borrowed: the entry point owns the options (its last handle saves them).
  std::shared_ptr<Options> m_Options;
  std::shared_ptr<IslandManager> m_IslandManager;
  framework::GrelkVector<4, double, 0> m_ViewRange;
  std::atomic<double> m_DeltaTime{0.0};
  std::atomic<double> m_GraphicsFrameTime{0.0};
  // Borrowed: each worker belongs to the part that made it; this list only
  // makes sure the exit sequence joins it before anything it uses goes.
  std::list<std::shared_ptr<framework::Worker>> m_WorkersToStop;
};

// The time since the previous World tick (an atomic, read with a plain *).
std::atomic<double>* getDeltaTime();

}  // namespace grelk
