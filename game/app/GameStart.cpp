#include "game/app/GameStart.h"

#include <sys/stat.h>

#include <chrono>
#include <ctime>

#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/platform/Logging.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/data/FileWrite.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/messages/families/InventoryFamilies.h"
#include "game/app/ContinueWorld.h"
#include "game/app/GameData.h"
#include "game/app/GamePlayerEntities.h"
#include "game/app/GraphicsSun.h"
#include "game/app/GameStartLinks.h"
#include "game/app/Settings.h"
#include "game/app/World.h"
#include "game/app/WorldFolders.h"
#include "game/app/WorldMissions.h"
#include "game/graphics/Graphics.h"
#include "game/scene/NodeFactory.h"
#include "game/gui/GUI.h"
#include "game/items/ItemAssetHandles.h"
#include "game/items/ItemTypes.h"
#include "game/items/placing/SpawnFactoryLinks.h"
#include "framework/math/BracketedText.h"
#include "game/input/EventReceiver.h"
#include "game/world/ChunkPlacement.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "game/world/GridIslandManager.h"
#include "game/world/IslandManager.h"
#include "game/world/SimplexTerrain.h"
#include "game/world/SkyDome.h"
#include "game/world/Superflat.h"
#include "game/saving/WorldFile.h"

namespace grelk {

namespace msg = framework::messages;

namespace {

using ContinueMessage = msg::ResumePlayMessage;
using GiveItemMessage = StoreItemMessage;

constexpr std::int32_t kInGameWindow = 2;
constexpr std::int32_t kStartMenuWindow = 0;
constexpr const char* kPlayerFile = "player.dat";
// The bomb gun, then two portals.
constexpr std::uint32_t kStartingItems[] = {ITEM_BOMB_GUN, ITEM_PORTAL, ITEM_PORTAL};

std::shared_ptr<GameData> gameData() { return Gamestate::get().getGameData(); }

bool fileIsThere(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

std::string worldFilePath(const std::string& name) {
  const std::shared_ptr<GameData> data = gameData();
  return data ? data->getWorldFilePath(name) : std::string();
}

}  // namespace

const framework::Vector4d GameStart::kStartPosition(13.0, -1.5, 0.0, 0.0);

GameStart::GameStart(std::shared_ptr<GamePlayers> players, std::shared_ptr<GameMissions> missions)
    : m_Players(players ? std::move(players) : std::make_shared<GamePlayerEntities>()),
      m_Missions(missions ? std::move(missions) : std::make_shared<WorldMissions>()),
      m_MakeSceneFactory([](const std::shared_ptr<const GameAssetHandles>& assets) -> std::shared_ptr<ChunkSceneFactory> {
        // Without graphics there is nothing to draw chunks with.
        if (!getNodeFactory()) return nullptr;
        return std::make_shared<EngineChunkSceneFactory>(assets);
      }),
      m_WorldFile(std::make_shared<WorldFile>()) {}

GameStart::~GameStart() {
  joinGridUnload();
  // The handles belong to the World this game start put together.
  setItemAssetHandles(nullptr);
}

void GameStart::joinGridUnload() {
  if (!m_Unloader) return;
  m_Unloader->join();
  m_Unloader.reset();
  m_UnloadDone.reset();
}

void GameStart::installInto(WorldParts& parts) {
  std::weak_ptr<GameStart> weak = weak_from_this();
  parts.startGame = [weak](World& world, const NewGameData& data) {
    if (auto self = weak.lock()) self->startGame(world, data);
  };
  parts.saveRunningGame = [weak](World& world) {
    auto self = weak.lock();
    return self ? self->saveRunningGame(world) : true;
  };
  parts.loadRunningGame = [weak](World& world) {
    auto self = weak.lock();
    return self ? self->loadWorld(world) : false;
  };
  parts.followPlayer = [weak](const framework::Vector4d& position) {
    if (auto self = weak.lock()) self->followPlayer(position);
  };
  parts.unloadGrid = [weak] {
    if (auto self = weak.lock()) self->unloadGrid();
  };
  parts.buildBridge = [weak](const BuildBridgeMessage& message) {
    auto self = weak.lock();
    const std::shared_ptr<Grid> grid = self ? self->getGrid() : nullptr;
    if (grid) grid->buildBridge(message.getStart(), message.getEnd(), message.getCallback());
  };
  parts.respawnPlayer = [weak](const EntityPtr& player) {
    if (auto self = weak.lock()) self->m_Players->respawn(player);
  };
}

void GameStart::setSceneFactoryMaker(SceneFactoryMaker maker) { m_MakeSceneFactory = std::move(maker); }

void GameStart::setGridHook(std::function<void(Grid&)> hook) { m_GridHook = std::move(hook); }

// ---------------------------------------------------------------- start

void GameStart::startGame(World& world, const NewGameData& data) {
  const std::string problem = worldNameProblem(data.getWorldName());
  if (!problem.empty()) {
    GRELK_ERROR("Cannot start the world \"" << data.getWorldName() << "\": " << problem);
    return;
  }
  const std::shared_ptr<GameData> record = gameData();
  const ProcessingPtr processing = world.getMessageService();
  if (!record || !processing) {
    GRELK_ERROR("Cannot start a game without its game data and processing");
    return;
  }
  if (!data.isNewGame() && !worldFolderExists(*record, data.getWorldName())) {
    // Only a new game makes a world; loading one that is gone would make an
    // empty world under its name and hide that the old one is lost.
    GRELK_ERROR("The world \"" << data.getWorldName() << "\" is missing: there is no folder "
                              << worldFolderPath(record->getSavesFolder(), data.getWorldName())
                              << "; it is not created");
    return;
  }
  if (!data.isNewGame() &&
      !lockWorldToLoad(world, worldFolderPath(record->getSavesFolder(), data.getWorldName())))
    return;

  if (m_StartUnderWay) {
    // The previous start is still taking its world down: this one follows.
    postStart(world, data);
    return;
  }
  // The tick that is queued finds this cleared and ends its chain; the
  // chain starts again behind it at the end.
  world.setRunning(false);
  if (record->isWorldActive()) {
    if (!world.saveWorld()) GRELK_ERROR("The running game could not be saved completely before the next one");
    m_StartUnderWay = true;
    beginGridUnload();
    replaceRunningGame(world, data);
    return;
  }
  buildGame(world, data);
}

bool GameStart::lockWorldToLoad(World& world, const std::string& worldFolder) {
  const auto sameFolder = [&worldFolder](const std::unique_ptr<WorldLock>& lock) {
    return lock && lock->folder() + "/" == worldFolder;
  };
  // A start that follows another keeps the lock that one took.
  if (sameFolder(m_NextWorldLock)) return true;
  if (sameFolder(m_WorldLock)) {
    m_NextWorldLock.reset();
    return true;
  }
  std::string problem;
  std::unique_ptr<WorldLock> lock = WorldLock::take(worldFolder, problem);
  if (!lock) {
    GRELK_ERROR("The world in " << worldFolder << " is not opened: " << problem);
    // The load hid the menus: without this the window would stay empty.
    if (const ProcessingPtr processing = world.getMessageService()) {
      processing->send(gui::GuiMessage(gui::GuiData::kShow, kStartMenuWindow));
    }
    return false;
  }
  m_NextWorldLock = std::move(lock);
  return true;
}

void GameStart::postStart(World& world, const NewGameData& data) {
  postWithWorld(world, [data](GameStart& self, World& alive) { self.startGame(alive, data); });
}

void GameStart::postWithWorld(World& world, std::function<void(GameStart&, World&)> call) {
  const std::shared_ptr<framework::Worker> worker = world.getWorker();
  if (!worker) return;
  std::weak_ptr<World> weakWorld = world.weak_from_this();
  worker->postWhileAlive(weak_from_this(), [weakWorld, call = std::move(call)](GameStart& self) {
    if (const std::shared_ptr<World> alive = weakWorld.lock()) call(self, *alive);
  });
}

void GameStart::replaceRunningGame(World& world, const NewGameData& data) {
  if (Gamestate::get().isPaused()) {
    // The World is stopping: its stop finishes the unload; no new game.
    m_StartUnderWay = false;
    return;
  }
  if (!isGridUnloadDone()) {
    // Looked at again after what is queued for the World thread has run.
    postWithWorld(world, [data](GameStart& self, World& alive) { self.replaceRunningGame(alive, data); });
    return;
  }
  takeDownRunningGame(world);
  m_StartUnderWay = false;
  buildGame(world, data);
}

void GameStart::beginGridUnload() {
  if (m_Unloader) return;
  std::shared_ptr<Grid> grid;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    grid = m_Grid;
    if (m_Scene) m_Scene->close();
  }
  if (!grid) return;
  if (!grid->saveLevel()) GRELK_ERROR("The level file could not be saved");
  auto done = std::make_shared<std::atomic<bool>>(false);
  m_UnloadDone = done;
  m_Unloader = std::make_unique<std::thread>([grid, done] {
    try {
      grid->unloadAll();  // saves and drops every chunk, then stops the helper
    } catch (const std::exception& e) {
      GRELK_ERROR("Unloading the chunk grid failed: " << e.what());
    }
    done->store(true);
  });
}

bool GameStart::isGridUnloadDone() {
  if (!m_Unloader) return true;
  if (!m_UnloadDone->load()) return false;
  m_Unloader->join();
  m_Unloader.reset();
  m_UnloadDone.reset();
  return true;
}

void GameStart::buildGame(World& world, const NewGameData& data) {
  const std::shared_ptr<GameData> record = gameData();
  const ProcessingPtr processing = world.getMessageService();
  if (!record || !processing) return;

  record->setWorldName(data.getWorldName());
  record->setWorldActive(true);
  // Nothing of the new world is read yet: until its player arrives and
  // its files are read, a save leaves them as they are.
  m_WorldFilesRead = false;
  m_PlayerFileReplaceable = false;
  record->setLastPlayed(data.getWorldName(), nowSecondsSince1970());
  if (!record->save()) GRELK_ERROR("The list of worlds could not be saved; the game goes on");

  // A save cut off by a kill leaves its temporary files behind.
  const std::string worldFolder = record->getWorldFolder();
  if (!worldFolder.empty()) framework::data::removeLeftoverTemporaries(worldFolder);
  {
    auto file = std::make_shared<WorldFile>();
    file->open(record->getWorldFilePath(kWorldFileName));
    std::lock_guard<std::mutex> lock(m_Lock);
    m_WorldFile = std::move(file);
  }
  // Before any island of this world is made, so they hear its first
  // messages (a mission added later would miss them).
  createMissions(world);
  if (!record->createWorldFolder()) GRELK_ERROR("The folder of world \"" << data.getWorldName() << "\" could not be made");
  // The world is this copy's from now on (the running one's lock goes).
  if (m_NextWorldLock) {
    m_WorldLock = std::move(m_NextWorldLock);
  } else {
    m_WorldLock.reset();
    std::string problem;
    m_WorldLock = WorldLock::take(record->getWorldFolder(), problem);
    if (!m_WorldLock) GRELK_WARN("The new world is not locked against other copies of the game: " << problem);
  }

  if (!data.isNewGame()) {
    processing->send(gui::GuiMessage(gui::GuiData::kShow, kInGameWindow));
    if (const std::shared_ptr<Graphics> graphics = world.getGraphics()) {
      if (auto receiver = std::dynamic_pointer_cast<EventReceiverClass>(graphics->getInput())) {
        receiver->setMouseLook(true);
      }
    }
  }
  processing->send(gui::ContinueButtonSetStateMessage(true));

  const std::shared_ptr<Options> options = world.getOptions();
  std::shared_ptr<TerraGen> terrain;
  if (options && options->isSuperflat()) {
    terrain = std::make_shared<Superflat>();
  } else {
    terrain = std::make_shared<SimplexTerrain>();
  }
  auto grid = std::make_shared<Grid>(createGridChunk, terrain, processing, false);
  if (const std::shared_ptr<GameData> record = gameData()) grid->setWorldFolder(record->getWorldFolder());
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Terrain = terrain;
    m_Grid = grid;
  }

  createWorldContents(world);
  processing->send(ContinueMessage());

  // Behind the tick that may still be queued, so exactly one chain runs.
  if (const std::shared_ptr<framework::Worker> worker = world.getWorker()) {
    worker->postWhileAlive(world.weak_from_this(), [](World& alive) {
      if (Gamestate::get().isPaused()) return;
      alive.setRunning(true);
      alive.scheduleTick();
    });
  }
}

void GameStart::takeDownRunningGame(World& world) {
  std::shared_ptr<SkyDome> dome;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    dome = m_SkyDome;
  }
  const ProcessingPtr processing = world.getMessageService();
  // The old sky dome is excluded from the sweep below like the menus; left
  // there it would keep moving the sun beside the new one.
  if (dome && dome->isInitialised()) processing->removeEntity(dome);
  // Missions are excluded from the sweep as well; they belong to the old
  // world and would go on placing into the new one.
  for (const EntityPtr& mission : m_RunningMissions) processing->removeEntity(mission);
  m_RunningMissions.clear();
  if (const std::shared_ptr<IslandManager> islands = getIslandManager()) islands->removeAllIslands();
  processing->removeAllEntitiesExceptExcluded();
  processing->requestFrame();
}

void GameStart::createWorldContents(World& world) {
  const ProcessingPtr processing = world.getMessageService();
  const std::shared_ptr<Grid> grid = getGrid();
  // What draws the world's contents comes from the World's own Graphics,
  // handed in here rather than looked up by each part.
  const std::shared_ptr<Graphics> graphics = world.getGraphics();
  const std::shared_ptr<const GameAssetHandles> assets = graphics ? graphics->getAssetHandles() : nullptr;
  setItemAssetHandles(assets);

  auto islands = std::make_shared<IslandManager>(worldFilePath(IslandManager::kFileName), processing);
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Islands = islands;
  }
  Gamestate::get().setIslandManager(islands);

  if (grid) {
    linkGridAndIslands(grid, islands);
    std::shared_ptr<ClosableChunkSceneFactory> scene;
    if (m_MakeSceneFactory) {
      if (std::shared_ptr<ChunkSceneFactory> made = m_MakeSceneFactory(assets)) {
        scene = std::make_shared<ClosableChunkSceneFactory>(made);
      }
    }
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_Scene = scene;
    }
    if (scene) grid->setSceneFactory(scene);
    // The grid reads and writes the chunks' entity files as record lists of
    // its own accord (GridEntityRecords.h).
    grid->init();
    if (m_GridHook) m_GridHook(*grid);
    Gamestate::get().setGrid(grid);
    connectSpawnFactory(grid->getChunkHelper(), islands->getGameLinks());
  }

  auto dome = std::make_shared<SkyDome>(processing, graphicsSun(graphics), nullptr, assets);
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_SkyDome = dome;
  }
  const std::shared_ptr<Options> options = world.getOptions();
  if (!options || !options->isNoSkybox()) processing->addEntity(dome);

  islands->load();
  spawnPlayerAtStart(world);
}

void GameStart::spawnPlayer(World& world, const framework::Vector4d& position) {
  GRELK_DEBUG("Player spawned at position: " << vectorToString(position));
  const ProcessingPtr processing = world.getMessageService();
  if (const EntityPtr old = Gamestate::get().getPlayer()) processing->removeEntity(old);
  const EntityPtr player = m_Players->createPlayer(position, kPlayerMass, processing);
  Gamestate::get().setPlayer(player);
  if (!player) return;

  std::weak_ptr<GameStart> weakSelf = weak_from_this();
  std::weak_ptr<World> weakWorld = world.weak_from_this();
  const framework::Processing::AddedCallback added(
      [weakSelf, weakWorld](const EntityPtr&) {
        const std::shared_ptr<GameStart> self = weakSelf.lock();
        const std::shared_ptr<World> alive = weakWorld.lock();
        if (self && alive) self->onPlayerAdded(*alive);
      },
      world.getWorker());
  processing->addEntityWithCallback(player, added, false);
}

void GameStart::onPlayerAdded(World& world) {
  const EntityPtr player = Gamestate::get().getPlayer();
  if (!player) return;
  for (std::uint32_t itemType : kStartingItems) {
    if (const EntityPtr item = m_Players->createStartingItem(itemType)) player->sendMessage(GiveItemMessage(item));
  }
  if (const std::shared_ptr<Graphics> graphics = world.getGraphics()) graphics->loadSettings();
  loadWorld(world);
  // After the player file: the experience window asks the skills for the
  // levels this player was saved with.
  if (const std::shared_ptr<GUI> gui = Gamestate::get().getGui()) gui->setExperienceMenuPlayer();
  if (const ProcessingPtr processing = world.getMessageService()) processing->send(PlayerCreatedMessage(player));
  std::lock_guard<std::mutex> lock(m_Lock);
  ++m_CompletedStarts;
}

void GameStart::createMissions(World& world) {
  const ProcessingPtr processing = world.getMessageService();
  if (!processing) return;
  std::shared_ptr<framework::data::DataMap> data = getWorldFile()->getData();
  MissionLinks links;
  std::weak_ptr<World> weakWorld = world.weak_from_this();
  links.addToWorld = [weakWorld](const EntityPtr& entity) {
    if (const std::shared_ptr<World> alive = weakWorld.lock()) alive->addEntity(entity);
  };
  // In step with the chunk under it: a chunk dropped while the entity is on
  // its way saves it, or its entity file takes it.
  std::weak_ptr<GameStart> weakSelf = weak_from_this();
  links.place = [weakSelf, weakWorld](const EntityPtr& entity) {
    const std::shared_ptr<GameStart> self = weakSelf.lock();
    const std::shared_ptr<World> alive = weakWorld.lock();
    if (!self || !alive) return;
    if (!placeEntityInChunk(self->getGrid(), alive->getMessageService(), entity)) alive->addEntity(entity);
  };
  for (const EntityPtr& mission : m_Missions->createMissions(processing, links)) {
    if (!mission) continue;
    mission->load(kMissionPrefix, data);
    // At once: its handlers are connected before this call returns.
    processing->addEntityWithCallback(mission, framework::Processing::AddedCallback(), true);
    m_RunningMissions.push_back(mission);
  }
}

// ---------------------------------------------------------------- save and load

bool GameStart::saveRunningGame(World& world) {
  bool saved = true;
  const EntityPtr player = Gamestate::get().getPlayer();
  if (!m_WorldFilesRead) {
    // Stopped or replaced before its player arrived: the files hold the
    // last save, and this start has not even read them.
    GRELK_INFO("The world's player had not arrived; its world, player and graphics files are left as they were");
  } else if (player && !m_PlayerFileReplaceable) {
    GRELK_WARN("The player is not saved: the player file " << worldFilePath(kPlayerFile)
                                                           << " was there but could not be read, and is kept");
    saved = false;
  } else if (player && !m_Players->savePlayerFile(player, worldFilePath(kPlayerFile))) {
    GRELK_ERROR("The player file could not be saved");
    saved = false;
  }
  const framework::Vector4d playerPosition = player ? player->getPosition() : framework::Vector4d();
  const ProcessingPtr processing = world.getMessageService();
  const framework::Processing::EntityList entities = processing ? processing->getEntityList()
                                                                : framework::Processing::EntityList();
  if (const std::shared_ptr<GameData> record = gameData()) {
    record->setLastPlayed(record->getWorldName(), nowSecondsSince1970());
  }
  if (m_WorldFilesRead) {
    const std::shared_ptr<GameMissions> missions = m_Missions;
    const bool worldSaved = getWorldFile()->save(
        entities, [missions](const framework::Entity& e) { return missions->isMission(e); }, world.isFogEnabled(),
        framework::getElapsedKilosecondsFloat(), playerPosition);
    saved = worldSaved && saved;
  }
  if (const std::shared_ptr<IslandManager> islands = getIslandManager()) saved = islands->save() && saved;
  if (m_WorldFilesRead) {
    if (const std::shared_ptr<Graphics> graphics = world.getGraphics()) graphics->saveSettings();
  }
  return saved;
}

bool GameStart::loadWorld(World& world) {
  const ProcessingPtr processing = world.getMessageService();
  const WorldFile::Loaded loaded = getWorldFile()->load(processing);
  if (loaded.read) {
    if (loaded.fogEnabled) world.setFogEnabled(*loaded.fogEnabled);
    framework::setElapsedTime(loaded.gameKiloseconds);
  }
  // The player file is the player's own: it is read whenever it is there,
  // whatever became of "world.dat".
  if (const EntityPtr player = Gamestate::get().getPlayer()) {
    readPlayerFile(player);
    m_Players->deactivateBody(player);
  }
  m_WorldFilesRead = true;
  if (loaded.read) {
    for (const EntityPtr& entity : loaded.entities) processing->addEntity(entity);
  }
  return loaded.read;
}

bool GameStart::readPlayerFile(const EntityPtr& player) {
  const std::string path = worldFilePath(kPlayerFile);
  const bool read = fileIsThere(path) && m_Players->loadPlayerFile(player, path);
  // A file still there after a failed read holds a player this game never
  // had: it is never written over. (A damaged one has been kept aside.)
  m_PlayerFileReplaceable = read || !fileIsThere(path);
  return read;
}

void GameStart::followPlayer(const framework::Vector4d& position) {
  if (const std::shared_ptr<Grid> grid = getGrid()) grid->updatePlayerPosition(position);
}

void GameStart::unloadGrid() {
  if (m_Unloader) {
    // A start was taking its old world down when the World stopped.
    joinGridUnload();
    return;
  }
  std::shared_ptr<Grid> grid;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    grid = m_Grid;
    if (m_Scene) m_Scene->close();
  }
  if (!grid) return;
  // The chunks are dropped inside a tracked wait on the helper: should the
  // helper (or a worker it waits on) ask the World thread for something
  // meanwhile, that request is refused at once instead of both threads
  // waiting for each other. And should the helper already be waiting for
  // the World thread (for a node it began to make before the factory
  // closed), this wait is the one refused: the World thread then runs what
  // is queued for it, which lets the helper go on, and asks again. (Going
  // on to the unload instead, both threads sat out its time-outs, minutes.)
  if (const std::shared_ptr<GridChunkHelper> helper = grid->getChunkHelper()) {
    const std::shared_ptr<framework::Worker> worker = helper->getWorker();
    if (worker && !worker->isStopped() && !worker->isCurrentThread()) {
      worker->invokeAndWaitServingOwnQueue([helper] { helper->dropAllChunks(); });
    }
  }
  grid->unloadAll();
}

// ---------------------------------------------------------------- getters

std::shared_ptr<Grid> GameStart::getGrid() const { return readLocked(m_Grid); }

std::shared_ptr<SkyDome> GameStart::getSkyDome() const { return readLocked(m_SkyDome); }

std::shared_ptr<TerraGen> GameStart::getTerrainGenerator() const { return readLocked(m_Terrain); }

std::shared_ptr<IslandManager> GameStart::getIslandManager() const { return readLocked(m_Islands); }

std::shared_ptr<WorldFile> GameStart::getWorldFile() const { return readLocked(m_WorldFile); }

int GameStart::getCompletedStarts() const { return readLocked(m_CompletedStarts); }

std::shared_ptr<GameStart> installGameStart(WorldParts& parts) {
  auto start = std::make_shared<GameStart>();
  start->installInto(parts);
  // The World holds the parts, and the parts hold the start weakly: keep it
  // alive for as long as the parts are.
  auto keep = parts.startGame;
  parts.startGame = [start, keep](World& world, const NewGameData& data) { keep(world, data); };
  return start;
}

}  // namespace grelk
