#pragma once
// grelk::GameStart: turns a world name into a running game, and saves and
// loads what belongs to it. The World calls it through its parts
// (installGameStart fills them in), always on the World thread:
//
//   startGame          save and unload the running game (its missions too);
//                      record the world in the game data; open "world.dat";
//                      missions made, loaded from it and added; terrain
//                      generator, chunk grid, islands, sky dome, player;
//                      tick again
//   player added       starting items, the world file (clock, player file,
//                      saved entities), "player created" notice
//   saveRunningGame    player file, "world.dat", islands, graphics settings
//                      (the first three only once the start has read them)
//   followPlayer       every tick: the grid follows the player
//   unloadGrid         at the World's stop: every chunk saved and dropped
//
// A new game, a loaded game and a continued game differ only in the flag of
// their start: a loaded one shows the in-game screen with mouse look on. A
// world name that breaks the naming rules starts nothing and leaves the
// running game as it was.
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "framework/math/GrelkVector.h"
#include "game/app/WorldLock.h"
#include "game/app/GameStartParts.h"
#include "game/app/WorldParts.h"

namespace framework {
class Entity;
class Processing;
}  // namespace framework

namespace grelk {

class ChunkSceneFactory;
class ClosableChunkSceneFactory;
struct GameAssetHandles;
class Grid;
class IslandManager;
class NewGameData;
class SkyDome;
class TerraGen;
class World;
class WorldFile;

class GameStart : public std::enable_shared_from_this<GameStart> {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;
  using ProcessingPtr = std::shared_ptr<framework::Processing>;
  // Makes the chunk grid's scene side from the engine handles of the
  // World's Graphics (null: none, e.g. without graphics).
  using SceneFactoryMaker =
      std::function<std::shared_ptr<ChunkSceneFactory>(const std::shared_ptr<const GameAssetHandles>& assets)>;

  static constexpr double kPlayerMass = 90.0;
  static const framework::Vector4d kStartPosition;  // (13, -1.5, 0)

  // Null players: the real players (GamePlayerEntities). Null missions: the
  // world's missions (WorldMissions).
  GameStart(std::shared_ptr<GamePlayers> players = nullptr, std::shared_ptr<GameMissions> missions = nullptr);
  ~GameStart();

  // Sets the World's start, save, grid and player parts to this object.
  void installInto(WorldParts& parts);
  void setSceneFactoryMaker(SceneFactoryMaker maker);
  // Runs on every new grid right after its init, before any tick has seen
  // it (tools and tests make the loaded region smaller here).
  void setGridHook(std::function<void(Grid&)> hook);

  // ---- World thread
  void startGame(World& world, const NewGameData& data);
  void createWorldContents(World& world);
  void spawnPlayer(World& world, const framework::Vector4d& position);
  void spawnPlayerAtStart(World& world) { spawnPlayer(world, kStartPosition); }
  void onPlayerAdded(World& world);
  // Makes the missions, loads them from "world.dat" (open already) and adds
  // them at once; they are this start's until its world is taken down.
  void createMissions(World& world);
  // False when a file of the running game could not be written. The world,
  // player and graphics files are written only once this start has read
  // them (its player arrived), and the player file never when it was there
  // but could not be read.
  bool saveRunningGame(World& world);
  // True when "world.dat" was read. The player file is read whenever it is
  // there, whatever became of "world.dat".
  bool loadWorld(World& world);
  void followPlayer(const framework::Vector4d& position);
  void unloadGrid();

  // ---- any thread
  std::shared_ptr<Grid> getGrid() const;
  std::shared_ptr<SkyDome> getSkyDome() const;
  std::shared_ptr<TerraGen> getTerrainGenerator() const;
  // Starts finished (player added and world file read) since construction.
  int getCompletedStarts() const;

 private:
  // The start after the checks: the running game saved and taken down
  // (once the chunk helper no longer waits on the World thread), then the
  // new one built.
  void replaceRunningGame(World& world, const NewGameData& data);
  // Runs startGame later on the World thread.
  void postStart(World& world, const NewGameData& data);
  // Takes the lock of a world to load (kept while this copy has it open
  // already); false, said, with the start menu shown again, when another
  // copy of the game holds it.
  bool lockWorldToLoad(World& world, const std::string& worldFolder);
  // Queues the call on the World thread; it runs only if this start and the
  // World both still live then.
  void postWithWorld(World& world, std::function<void(GameStart&, World&)> call);
  void buildGame(World& world, const NewGameData& data);
  // Drops every chunk and takes the old world's entities out.
  void takeDownRunningGame(World& world);
  // Closes the grid's node and body requests and starts dropping every
  // chunk on a thread of its own: the chunk helper may need the World
  // thread (the render thread) meanwhile, so the World thread must not
  // block on it. No-op when an unload is under way or there is no grid.
  void beginGridUnload();
  // Waits for the unloading thread without serving anything.
  void joinGridUnload();
  // World thread: whether the unload has finished (then joined).
  bool isGridUnloadDone();
  // Reads the player file when it is there; notes whether a save may
  // replace it.
  bool readPlayerFile(const EntityPtr& player);
  std::shared_ptr<IslandManager> getIslandManager() const;
  std::shared_ptr<WorldFile> getWorldFile() const;
  // A copy of a field that the World thread replaces, taken under the lock.
  template <class T>
  T readLocked(const T& field) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return field;
  }

  std::shared_ptr<GamePlayers> m_Players;
  std::shared_ptr<GameMissions> m_Missions;
  SceneFactoryMaker m_MakeSceneFactory;
  std::function<void(Grid&)> m_GridHook;

  // Set and replaced on the World thread; read under the lock elsewhere.
  mutable std::mutex m_Lock;
  // Owned: each start makes these for its world and the next replaces them;
  // the game state publishes the grid and islands as borrowed copies.
  std::shared_ptr<WorldFile> m_WorldFile;
  std::shared_ptr<TerraGen> m_Terrain;
  std::shared_ptr<Grid> m_Grid;
  // Owned; the grid borrows it to make chunk nodes and bodies.
  std::shared_ptr<ClosableChunkSceneFactory> m_Scene;
  // The unloading thread and its end flag (World thread only).
  std::unique_ptr<std::thread> m_Unloader;
  std::shared_ptr<std::atomic<bool>> m_UnloadDone;
  bool m_StartUnderWay = false;
  // Shared with the Processing's entity list, which runs the dome.
  std::shared_ptr<SkyDome> m_SkyDome;
  std::shared_ptr<IslandManager> m_Islands;
  int m_CompletedStarts = 0;
  // World thread: the missions of the running world.
  std::list<EntityPtr> m_RunningMissions;
  // World thread: this start has read its world's files (its player
  // arrived), and a save may write the player file.
  bool m_WorldFilesRead = false;
  bool m_PlayerFileReplaceable = false;
  // World thread: the lock of the world this copy has open, and the one a
  // load took before the running game gives way (WorldLock.h).
  std::unique_ptr<WorldLock> m_WorldLock;
  std::unique_ptr<WorldLock> m_NextWorldLock;
};

// The game's start with the real players, the world's missions and the engine's
// chunk nodes and bodies, installed into the World's parts.
std::shared_ptr<GameStart> installGameStart(WorldParts& parts);

}  // namespace grelk
