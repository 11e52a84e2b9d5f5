// The World container: construction, its four stages, the parts it makes,
// its message handlers, the exit promise and the save at stop. The tick is
// in WorldTick.cpp.
#include "game/app/World.h"

#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/LifecycleHooks.h"
#include "framework/platform/Logging.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/platform/MonotonicClock.h"
#include "framework/sound/SFMLEngine.h"
#include "game/app/ContinueWorld.h"
#include "game/app/GameData.h"
#include "game/app/Settings.h"
#include "game/app/WorldGraphicsEnvironment.h"
#include "game/graphics/Graphics.h"
#include "game/graphics/GraphicsDebugLines.h"
#include "game/input/EventReceiver.h"
#include "game/network/NetworkWorld.h"
#include "game/network/NetworkWorldClient.h"
#include "game/physics/Physics.h"

namespace grelk {

namespace msg = framework::messages;

namespace {

using ContinueMessage = msg::ResumePlayMessage;
using PauseMessage = msg::LeavePlayMessage;
using ExitMessage = msg::ExitRequestedMessage;
using RespawnMessage = msg::RespawnMessage;
using HideMenusMessage = msg::HideMenusMessage;

constexpr std::int32_t kNewGameStoryWindow = 4;
constexpr long long kChunkCountWindowMs = 1000;
constexpr long long kChunkCountStaleMs = 10000;

std::shared_ptr<GameData> gameData() { return Gamestate::get().getGameData(); }

}  // namespace

World::World(const std::shared_ptr<Options>& options, WorldParts parts)
    : Container("World", framework::ThreadRole::World),
      m_Parts(std::move(parts)),
      m_Options(options),
      m_Processing(framework::Processing::create()),
      m_Clock(&framework::platform::monotonicSeconds),
      m_ExitFuture(m_ExitPromise.get_future().share()) {
  Gamestate::createInstance();
  m_ChunkWindowStart = m_Clock();
  init.connect([this] { initStage(); });
  start.connect([this] { startStage(); });
  stop.connect([this] { stopStage(); });
  destroy.connect([this] { destroyStage(); });
}

World::~World() {
  // No handler may reach a World that is going away.
  disconnectAll();
  // Normally the exit sequence has joined the World thread already; when a
  // failure skipped that, it is joined here, before the parts its queued
  // work uses are released.
  const std::shared_ptr<framework::Worker> worker = getWorker();
  if (worker && !worker->isCurrentThread()) worker->stopAndJoin();
  std::lock_guard<std::mutex> lock(m_PartsLock);
  // Stopped before it goes: others may still hold it.
  if (m_SoundEngine) m_SoundEngine->stop();
  m_SoundEngine.reset();
  m_NetworkClient.reset();
  m_NetworkHost.reset();
  m_Processing.reset();
  m_Gui.reset();
  m_Physics.reset();
  m_Graphics.reset();
  m_GraphicsEnvironment.reset();
}

// ---------------------------------------------------------------- stages

void World::initStage() {
  const ProcessingPtr processing = getMessageService();
  processing->init();
  Gamestate::get().setProcessing(processing);
  m_LastTickTime = m_Clock();
  createGraphics();
  createPhysics();
  createNetworkServer();
  createNetworkClient();
  createSoundEngine();
  // The menu comes up with a free cursor.
  if (const std::shared_ptr<Graphics> graphics = getGraphics()) {
    if (auto receiver = std::dynamic_pointer_cast<EventReceiverClass>(graphics->getInput())) {
      receiver->setMouseLook(false);
    }
  }
}

void World::createGraphics() {
  auto environment = std::make_shared<WorldGraphicsEnvironment>(weak_from_this());
  // The LAN host does not exist yet: Graphics starts without it.
  auto graphics = std::make_shared<Graphics>(getWorker(), nullptr, environment);
  {
    std::lock_guard<std::mutex> lock(m_PartsLock);
    m_GraphicsEnvironment = environment;
    m_Graphics = graphics;
  }
  graphics->runInit();
  Gamestate::get().setGraphics(graphics);
  // The physics world's debug lines (drawn inside the frame when the game
  // state's debug flag is set) go to this World's Graphics.
  setDebugLineSink(std::make_shared<GraphicsDebugLines>(graphics));
  std::weak_ptr<World> weak = weak_from_this();
  graphics->watchDisplayLoss([weak] {
    if (const std::shared_ptr<World> world = weak.lock()) world->requestExit();
  });
}

void World::createPhysics() {
  auto physics = std::make_shared<Physics>(getWorker(), nullptr, getMessageService());
  {
    std::lock_guard<std::mutex> lock(m_PartsLock);
    m_Physics = physics;
  }
  physics->runInit();
  Gamestate::get().setPhysics(physics);
}

void World::createNetworkServer() {
  if (!m_Parts.makeNetworkHost) {
    GRELK_DEBUG("No LAN host in this build");
    return;
  }
  std::shared_ptr<NetworkWorld> host = m_Parts.makeNetworkHost(getMessageService());
  std::lock_guard<std::mutex> lock(m_PartsLock);
  m_NetworkHost = std::move(host);
}

void World::createNetworkClient() {
  if (!m_Parts.makeNetworkClient) return;
  std::shared_ptr<NetworkWorldClient> client = m_Parts.makeNetworkClient(getMessageService());
  std::lock_guard<std::mutex> lock(m_PartsLock);
  m_NetworkClient = std::move(client);
}

void World::stopNetwork() {
  std::shared_ptr<NetworkWorld> host;
  std::shared_ptr<NetworkWorldClient> client;
  {
    std::lock_guard<std::mutex> lock(m_PartsLock);
    host = m_NetworkHost;
    client = m_NetworkClient;
  }
  // No peer changes the world while it is saved and taken down.
  if (host) host->stop();
  if (client) client->close();
}

void World::createSoundEngine() {
  auto engine = std::make_shared<framework::sfml::SFMLEngine>();
  engine->init();
  {
    std::lock_guard<std::mutex> lock(m_PartsLock);
    m_SoundEngine = engine;
  }
  // The Processing starts the engine with itself and stops it with itself.
  getMessageService()->setSoundEngine(engine);
}

void World::startStage() {
  connectHandlers();
  Gamestate::get().setPlayer(nullptr);
  const std::shared_ptr<Physics> physics = getPhysics();
  const std::shared_ptr<Graphics> graphics = getGraphics();
  if (physics) physics->runStart();
  if (graphics) graphics->runStart();
  const ProcessingPtr processing = getMessageService();
  processing->start();

  // A world to continue is the remembered one or, without one, any world
  // found in the save folder (ContinueWorld.h).
  const std::shared_ptr<GameData> data = gameData();
  if (data && (!data->getWorldName().empty() || !findLatestSavedWorld(*data).empty())) {
    processing->send(gui::ContinueButtonSetStateMessage(true));
  }
  // Said either way: continuing nothing is reported, not silent.
  if (m_Options && m_Options->isContinue()) processing->send(ContinueMessage());

  // Without a window nobody can play or leave the game by hand: it ends.
  if (graphics && !graphics->hasWindow()) {
    GRELK_INFO("No game window, so the game ends");
    requestExit();
  }
  if (isRunning()) scheduleTick();
}

void World::connectHandlers() {
  framework::MessageDispatcher& bus = getMessageService()->getDispatcher();
  keepConnection(bus.connect<ContinueMessage>([this](const ContinueMessage&) { continueGame(); }));
  keepConnection(bus.connect<PauseMessage>([this](const PauseMessage&) { pauseSimulation(); }));
  keepConnection(bus.connect<NewGameMessage>([this](const NewGameMessage& m) { onNewGame(m); }));
  keepConnection(bus.connect<LoadGameMessage>([this](const LoadGameMessage& m) { onLoadGame(m); }));
  keepConnection(bus.connect<ExitMessage>([this](const ExitMessage&) { onExitRequested(); }));
  keepConnection(bus.connect<BuildBridgeMessage>([this](const BuildBridgeMessage& m) { onBuildBridge(m); }));
  keepConnection(bus.connect<RespawnMessage>([this](const RespawnMessage&) { respawnPlayer(); }));
  keepConnection(bus.connect<HideMenusMessage>([this](const HideMenusMessage&) { hideGuiWindows(); }));
}

void World::stopStage() {
  Gamestate::get().setPaused(true);
  disconnectAll();
  const std::shared_ptr<Physics> physics = getPhysics();
  const std::shared_ptr<Graphics> graphics = getGraphics();
  if (physics) physics->disconnectAll();
  if (graphics) graphics->disconnectAll();

  // A tick still queued finds the loop ended and does nothing.
  setRunning(false);
  if (m_InTick) {
    // Fired from inside a tick (a handler on the World thread): the rest of
    // the stop runs behind it, once that tick no longer uses what the stop
    // takes down. Otherwise it runs now, so that the stop is whole when
    // runStop returns: a destroy sent next cannot overtake a stop that is
    // still pending (it would run inside the grid unload's wait, which
    // serves this thread's queue).
    postToWorld([](World& world) { world.stopStage(); });
    return;
  }

  stopNetwork();
  if (!saveWorld()) {
    GRELK_ERROR("The game could not be saved completely at exit; files that failed keep their last saved state");
  }
  if (m_Parts.unloadGrid) m_Parts.unloadGrid();
  if (graphics) graphics->runStop();
  if (physics) physics->runStop();
  if (const ProcessingPtr processing = getMessageService()) processing->stop();
}

void World::destroyStage() {
  if (const std::shared_ptr<Physics> physics = getPhysics()) physics->runDestroy();
  if (const std::shared_ptr<Graphics> graphics = getGraphics()) graphics->runDestroy();
  ProcessingPtr processing;
  std::shared_ptr<framework::engine::SoundEngine> sound;
  {
    std::lock_guard<std::mutex> lock(m_PartsLock);
    processing = std::move(m_Processing);
    sound = std::move(m_SoundEngine);
  }
  // Normally the stop stage has stopped the Processing already (a second
  // stop only waits for the first). But a stop fired inside a tick finishes
  // in a later pass, and a destroy queued before that pass runs inside its
  // grid unload, whose wait serves the World thread's queue.
  if (processing) {
    processing->stop();
    processing->destroy();
  }
  if (sound) sound->stop();
  // The game state keeps its own handle of the Processing; the exit
  // sequence joins this worker before anything it uses is released.
  Gamestate::get().addWorkerToStop(getWorker());
}

// ---------------------------------------------------------------- parts

std::shared_ptr<framework::engine::SoundEngine> World::getSoundEngine() const {
  std::lock_guard<std::mutex> lock(m_PartsLock);
  return m_SoundEngine;
}

World::ProcessingPtr World::getMessageService() const {
  std::lock_guard<std::mutex> lock(m_PartsLock);
  return m_Processing;
}

std::shared_ptr<Graphics> World::getGraphics() const {
  std::lock_guard<std::mutex> lock(m_PartsLock);
  return m_Graphics;
}

std::shared_ptr<NetworkWorld> World::getNetworkHost() const {
  std::lock_guard<std::mutex> lock(m_PartsLock);
  return m_NetworkHost;
}

std::shared_ptr<Physics> World::getPhysics() const {
  std::lock_guard<std::mutex> lock(m_PartsLock);
  return m_Physics;
}

std::shared_ptr<GraphicsGui> World::getGui() const {
  std::lock_guard<std::mutex> lock(m_PartsLock);
  return m_Gui;
}

void World::setGui(const std::shared_ptr<GraphicsGui>& gui) {
  std::lock_guard<std::mutex> lock(m_PartsLock);
  m_Gui = gui;
}

void World::postToWorld(std::function<void(World&)> call) {
  const std::shared_ptr<framework::Worker> worker = getWorker();
  if (!worker || worker->isStopped()) return;
  worker->postWhileAlive(weak_from_this(), std::move(call));
}

void World::addEntity(const EntityPtr& entity) {
  if (!entity) return;
  const std::shared_ptr<framework::Worker> worker = getWorker();
  if (worker->isCurrentThread()) {
    if (const ProcessingPtr processing = getMessageService()) processing->addEntity(entity);
    return;
  }
  postToWorld([entity](World& world) {
    if (const ProcessingPtr processing = world.getMessageService()) processing->addEntity(entity);
  });
}

// ---------------------------------------------------------------- counters

namespace {

long long wholeMilliseconds(double seconds) { return static_cast<long long>(seconds * 1000.0); }

}  // namespace

void World::setClock(Clock clock) {
  m_Clock = std::move(clock);
  std::lock_guard<std::mutex> lock(m_ChunkCountLock);
  m_ChunkWindowStart = m_Clock();
}

void World::countChunkUpdate() {
  const double now = m_Clock();
  std::lock_guard<std::mutex> lock(m_ChunkCountLock);
  if (wholeMilliseconds(now - m_ChunkWindowStart) > kChunkCountWindowMs) {
    m_ChunkWindowStart = now;
    m_ChunkUpdateCount = 0;
  }
  ++m_ChunkUpdateCount;
}

int World::getChunkUpdateCount() {
  const double now = m_Clock();
  std::lock_guard<std::mutex> lock(m_ChunkCountLock);
  if (wholeMilliseconds(now - m_ChunkWindowStart) > kChunkCountStaleMs) {
    m_ChunkWindowStart = now;
    m_ChunkUpdateCount = 0;
  }
  return m_ChunkUpdateCount;
}

// ---------------------------------------------------------------- exit and save

void World::requestExit() {
  if (m_ExitRequested.exchange(true)) return;
  m_ExitPromise.set_value();
}

bool World::saveWorld() {
  bool saved = true;
  const std::shared_ptr<GameData> data = gameData();
  if (data && data->isWorldActive()) {
    if (m_Parts.saveRunningGame) saved = m_Parts.saveRunningGame(*this) && saved;
  }
  if (data) saved = data->save() && saved;
  if (m_Options) saved = m_Options->saveSettings() && saved;
  return saved;
}

bool World::loadWorld() {
  const std::shared_ptr<GameData> data = gameData();
  if (!data || !data->isWorldActive() || !m_Parts.loadRunningGame) return false;
  return m_Parts.loadRunningGame(*this);
}

void World::startGame(const NewGameData& data) {
  if (!m_Parts.startGame) {
    GRELK_WARN("This build cannot start or load a game yet; world \"" << data.getWorldName() << "\" stays closed");
    return;
  }
  m_Parts.startGame(*this, data);
}

// ---------------------------------------------------------------- handlers

void World::continueGame() {
  const std::shared_ptr<GameData> data = gameData();
  if (data && data->isWorldActive()) {
    setSimulationPaused(false);
    return;
  }
  if (!data) return;
  const std::string name = chooseWorldToContinue(*data);
  if (name.empty()) return;
  if (const ProcessingPtr processing = getMessageService()) processing->send(LoadGameMessage(name));
}

void World::pauseSimulation() { setSimulationPaused(true); }

void World::onNewGame(const NewGameMessage& message) {
  if (const ProcessingPtr processing = getMessageService()) {
    processing->send(gui::GuiMessage(gui::GuiData::kShow, kNewGameStoryWindow));
  }
  const NewGameData data = message;
  postToWorld([data](World& world) { world.startGame(data); });
}

void World::onLoadGame(const LoadGameMessage& message) {
  hideGuiWindows();
  const NewGameData data = message;
  postToWorld([data](World& world) { world.startGame(data); });
}

void World::onExitRequested() {
  const EntityPtr player = Gamestate::get().getPlayer();
  if (player && player->getStage() == framework::LifecycleHooks::Started) {
    // The player drops what it holds before the game goes away.
    player->sendMessage(msg::DeactivateAllToolsMessage(true, true));
  }
  requestExit();
}

void World::onBuildBridge(const BuildBridgeMessage& message) {
  if (!m_Parts.buildBridge) {
    GRELK_WARN("No chunk grid to build a bridge in");
    return;
  }
  m_Parts.buildBridge(message);
}

void World::respawnPlayer() {
  const EntityPtr player = Gamestate::get().getPlayer();
  if (!player || !m_Parts.respawnPlayer) return;
  m_Parts.respawnPlayer(player);
}

void World::hideGuiWindows() {
  // The menus hand their widget work to the render thread themselves, in the
  // order the requests come. A post from here would let a window command
  // sent right after this request run first: the game-over window's Respawn
  // hides the menus, then opens the game, whose window must stay shown.
  if (const std::shared_ptr<GraphicsGui> gui = getGui()) gui->hideVisibleWindows();
}

}  // namespace grelk
