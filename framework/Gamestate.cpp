/*
 * Builds the single game state on first demand, guards its handles with one lock and tears it down
 * at exit. The pointer, its creation lock and the game-data factory live in a separate static
 * object, because they are needed before the state exists and after it is gone. The constructor
 * reads the factory once, so one registered later does not change a state already built.
 */
#include "framework/Gamestate.h"

#include <algorithm>

#include "framework/platform/Logging.h"
#include "framework/Processing.h"
#include "framework/Worker.h"

namespace grelk {

namespace {

// get() holds createLock while the constructor takes factoryLock, so nothing may take the two in
// the opposite order.
struct Instance {
  std::mutex createLock;  // creation and deletion
  std::atomic<Gamestate*> pointer{nullptr};
  std::mutex factoryLock;
  Gamestate::GameDataFactory gameDataFactory;

  static Instance& get() {
    static Instance instance;
    return instance;
  }
};

}  // namespace

Gamestate& Gamestate::get() {
  Instance& instance = Instance::get();
  // The acquire pairs with the release store below: a thread that sees the pointer also sees the
  // finished object, without locking.
  if (Gamestate* state = instance.pointer.load(std::memory_order_acquire)) return *state;
  std::lock_guard<std::mutex> lock(instance.createLock);
  // Another thread may have created it while this one waited; the mutex already orders this read,
  // so relaxed is enough.
  Gamestate* state = instance.pointer.load(std::memory_order_relaxed);
  if (!state) {
    state = new Gamestate();
    instance.pointer.store(state, std::memory_order_release);
  }
  return *state;
}

bool Gamestate::exists() { return Instance::get().pointer.load(std::memory_order_acquire) != nullptr; }

void Gamestate::setGameDataFactory(GameDataFactory factory) {
  Instance& instance = Instance::get();
  std::lock_guard<std::mutex> lock(instance.factoryLock);
  instance.gameDataFactory = std::move(factory);
}

Gamestate::Gamestate() {
  GameDataFactory factory;
  {
    Instance& instance = Instance::get();
    std::lock_guard<std::mutex> lock(instance.factoryLock);
    factory = instance.gameDataFactory;
  }
  // Runs on a copy, with factoryLock free. get() still holds createLock and has not published the
  // pointer, so the factory must not call get().
  if (factory) m_GameData = factory();
}

Gamestate::~Gamestate() = default;

void Gamestate::shutdown() {
  Instance& instance = Instance::get();
  Gamestate* state = instance.pointer.load(std::memory_order_acquire);
  if (!state) return;

  // A copy, so that late additions do not disturb the walk; the Processing's
  // worker goes last, since the others may still hand it work while they
  // drain.
  std::list<std::shared_ptr<framework::Worker>> workers = state->getWorkersToStop();
  std::shared_ptr<framework::Processing> processing = state->getProcessing();
  if (processing) {
    std::shared_ptr<framework::Worker> processingWorker = processing->getWorker();
    // A worker listed already keeps its place and is not appended twice.
    if (processingWorker && std::find(workers.begin(), workers.end(), processingWorker) == workers.end()) {
      workers.push_back(processingWorker);
    }
  }
  for (const auto& worker : workers) {
    if (!worker) continue;
    // Each worker is joined before the next is stopped, so the later ones can still take work
    // while it drains.
    worker->stop();  // nothing when already stopped
    worker->join();
  }
  // With every thread gone, whatever the Processing still holds can go.
  if (processing) processing->destroy();
  processing.reset();

  {
    std::lock_guard<std::mutex> lock(instance.createLock);
    instance.pointer.store(nullptr, std::memory_order_release);
  }
  // Outside createLock, since a destructor that calls get() would otherwise lock it twice.
  delete state;
  framework::Processing::releaseCreated();
  GRELK_INFO("***********************Exited");
}

// In the setter, previous is declared before the lock and so destroyed after it: if it was the
// last handle, the old object's destructor runs with m_Lock free and may use the accessors.
#define GRELK_GAMESTATE_HANDLE(Type, getter, setter, member)      \
  std::shared_ptr<Type> Gamestate::getter() const {               \
    std::lock_guard<std::mutex> lock(m_Lock);                     \
    return member;                                                \
  }                                                               \
  void Gamestate::setter(const std::shared_ptr<Type>& value) {    \
    std::shared_ptr<Type> previous;                               \
    std::lock_guard<std::mutex> lock(m_Lock);                     \
    previous = std::move(member);                                 \
    member = value;                                               \
  }

GRELK_GAMESTATE_HANDLE(framework::Entity, getPlayer, setPlayer, m_Player)
GRELK_GAMESTATE_HANDLE(World, getWorld, setWorld, m_World)
GRELK_GAMESTATE_HANDLE(Graphics, getGraphics, setGraphics, m_Graphics)
GRELK_GAMESTATE_HANDLE(Physics, getPhysics, setPhysics, m_Physics)
GRELK_GAMESTATE_HANDLE(GUI, getGui, setGui, m_Gui)
GRELK_GAMESTATE_HANDLE(Grid, getGrid, setGrid, m_Grid)
GRELK_GAMESTATE_HANDLE(framework::Processing, getProcessing, setProcessing, m_Processing)
GRELK_GAMESTATE_HANDLE(Options, getOptions, setOptions, m_Options)
GRELK_GAMESTATE_HANDLE(IslandManager, getIslandManager, setIslandManager, m_IslandManager)

#undef GRELK_GAMESTATE_HANDLE

std::shared_ptr<GameData> Gamestate::getGameData() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_GameData;
}

framework::GrelkVector<4, double, 0> Gamestate::getViewRange() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_ViewRange;
}

void Gamestate::setViewRange(const framework::GrelkVector<4, double, 0>& range) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_ViewRange = range;
}

void Gamestate::addWorkerToStop(const std::shared_ptr<framework::Worker>& worker) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_WorkersToStop.push_back(worker);
}

std::list<std::shared_ptr<framework::Worker>> Gamestate::getWorkersToStop() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_WorkersToStop;
}

// Creates the state if there is none. The address lies inside it, so it is invalid once shutdown()
// has deleted the state.
std::atomic<double>* getDeltaTime() { return &Gamestate::get().deltaTime(); }

}  // namespace grelk
