#include "framework/Processing_Impl.h"

#include <algorithm>

#include "framework/Entity.h"
#include "framework/ThreadCheck.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/platform/Logging.h"
#include "framework/Worker.h"
#include "framework/interfaces/GameController.h"
#include "framework/interfaces/SoundEngine.h"
#include "framework/messages/catalogue/GraphicsMessages.h"

namespace framework {

Processing_Impl::Processing_Impl() : m_Worker(std::make_shared<Worker>(ThreadRole::ProcessingWorker)) {
  m_Hooks.addInitHook([this] { onInit(); });
  m_Hooks.addStartHook([this] { onStart(); });
  m_Hooks.addStopHook([this] { onStop(); });
  m_Hooks.addDestroyHook([this] { onDestroy(); });
  m_Worker->start();
}

Processing_Impl::~Processing_Impl() {
  // The worker goes first: it ends once the tasks already queued have run
  // (they hold this processing only weakly and skip their work now).
  m_Worker->stop();
  if (!m_Worker->isCurrentThread()) m_Worker->join();
  m_Worker.reset();
  // A processing dropped without its stop or destroy still ends the engine
  // it was given; someone else may hold the engine until the program exits.
  stopSoundEngine(true);
}

// ---- stages ----

void Processing_Impl::init() { m_Hooks.runInit(); }

void Processing_Impl::start() { m_Hooks.runStart(); }

void Processing_Impl::stop() { m_Hooks.runStop(); }

void Processing_Impl::destroy() { m_Hooks.runDestroy(); }

void Processing_Impl::onInit() {
  std::shared_ptr<Processing> self;
  {
    std::lock_guard<std::mutex> lock(m_ServicesLock);
    self = m_Self.lock();
  }
  if (input::GameControllerFactory makeController = input::gameControllerFactory()) {
    std::shared_ptr<input::GameController> controller = makeController(self);
    std::lock_guard<std::mutex> lock(m_ServicesLock);
    m_GameController = controller;
  }
  m_Dispatcher->connect<messages::EnteredWaterMessage>(
      [this](const messages::EnteredWaterMessage& message) { handleStateMessage14(message); });
  m_Dispatcher->connect<messages::LeftWaterMessage>(
      [this](const messages::LeftWaterMessage& message) { handleStateMessage15(message); });
  m_Dispatcher->connect<messages::SoundMessage>(
      [this](const messages::SoundMessage& message) { handleSoundMessage(message); });
  for (const EntityPtr& entity : getEntityList()) entity->init();
}

void Processing_Impl::onStart() {
  std::shared_ptr<engine::SoundEngine> sound;
  {
    std::lock_guard<std::mutex> lock(m_ServicesLock);
    sound = m_SoundEngine;
  }
  if (sound) sound->start();
  for (const EntityPtr& entity : getEntityList()) entity->start();
}

void Processing_Impl::onStop() {
  if (m_Worker->isCurrentThread()) {
    // On the worker itself the work cannot wait for itself: run it here, or
    // right after the current frame or query when one holds the list.
    if (holdsListOnThisThread()) {
      GRELK_WARN("Processing stopped from inside a frame; it finishes after the frame");
      postTask([](Processing_Impl& self) { self.finish(); });
    } else {
      finish();
    }
    return;
  }
  if (m_Worker->isStopped()) {
    // Already stopped by the exit sequence: once its thread is gone the
    // work is safe on this thread.
    m_Worker->join();
    finish();
    return;
  }
  if (!m_Worker->invokeAndWait([this] { finish(); })) {
    GRELK_ERROR("Processing could not stop its entities on ProcessingWorker");
    stopSoundEngine(false);
  }
}

void Processing_Impl::finish() {
  TARVOK_EXPECT_WORKER(m_Worker);
  if (m_Finished.exchange(true)) return;  // once per processing
  m_Dispatcher->clear();
  {
    SharedListHold hold(*this);
    for (const EntityPtr& entity : m_Entities) queueRemoval(entity);
  }
  runRemovals();  // on the worker (or with it joined): at once
  stopSoundEngine(false);
}

void Processing_Impl::stopSoundEngine(bool release) {
  std::shared_ptr<engine::SoundEngine> sound;
  {
    std::lock_guard<std::mutex> lock(m_ServicesLock);
    sound = release ? std::move(m_SoundEngine) : m_SoundEngine;
  }
  // The engine joins its own worker; any thread but that one may stop it.
  if (sound) sound->stop();
}

void Processing_Impl::onDestroy() {
  // The engine ends here even when the stop stage never ran (a World's
  // destroy can overtake its stop), and the handle goes: whoever keeps this
  // processing afterwards must not keep a sound worker running up to the
  // program's exit, where SFML's own statics are torn down beneath it.
  stopSoundEngine(true);
  // What stop left behind (entities that never got past initialisation, and
  // additions still waiting to be ready) is shut down and dropped here, so
  // that no entity keeps this processing, and itself, alive for ever.
  if (m_Worker->isCurrentThread()) {
    if (holdsListOnThisThread()) {
      postTask([](Processing_Impl& self) { self.releaseLeftovers(); });
    } else {
      releaseLeftovers();
    }
    return;
  }
  if (m_Worker->isStopped()) {
    m_Worker->join();
    releaseLeftovers();
    return;
  }
  if (!m_Worker->invokeAndWait([this] { releaseLeftovers(); })) {
    GRELK_ERROR("Processing could not release its last entities on ProcessingWorker");
  }
}

void Processing_Impl::releaseLeftovers() {
  TARVOK_EXPECT_WORKER(m_Worker);
  std::vector<EntityPtr> entities;
  std::list<PendingEntity> pending;
  std::vector<EntityPtr> removals;
  {
    std::unique_lock<std::shared_mutex> lock(m_EntitiesLock);
    entities.swap(m_Entities);
    m_EntitySet.clear();
  }
  {
    std::lock_guard<std::mutex> lock(m_PendingLock);
    pending.swap(m_PendingEntities);
  }
  {
    std::lock_guard<std::mutex> lock(m_RemovalLock);
    removals.swap(m_RemovalQueue);
  }
  std::unordered_set<const Entity*> seen;
  auto shutDownOnce = [&](const EntityPtr& entity) {
    if (entity && seen.insert(entity.get()).second) entity->shutdown();
  };
  for (const EntityPtr& entity : entities) shutDownOnce(entity);
  for (const PendingEntity& entry : pending) shutDownOnce(entry.entity);
  for (const EntityPtr& entity : removals) shutDownOnce(entity);
  // A controller keeps its processing as its message target.
  std::lock_guard<std::mutex> lock(m_ServicesLock);
  m_GameController.reset();
}

// ---- messages ----

void Processing_Impl::send(const messages::Message_base& message) { m_Dispatcher->send(message); }

void Processing_Impl::handleStateMessage14(const messages::EnteredWaterMessage&) {
  send(messages::FogMessage(true));
}

void Processing_Impl::handleStateMessage15(const messages::LeftWaterMessage&) {
  send(messages::FogMessage(false));
}

void Processing_Impl::handleSoundMessage(const messages::SoundMessage& message) {
  std::shared_ptr<engine::SoundEngine> sound;
  {
    std::lock_guard<std::mutex> lock(m_ServicesLock);
    sound = m_SoundEngine;
  }
  if (sound) sound->playSound(message);
}

void Processing_Impl::setSoundEngine(const std::shared_ptr<engine::SoundEngine>& engine) {
  std::lock_guard<std::mutex> lock(m_ServicesLock);
  m_SoundEngine = engine;
}

void Processing_Impl::setSelf(const std::shared_ptr<Processing>& self) {
  std::lock_guard<std::mutex> lock(m_ServicesLock);
  m_Self = self;
}

// ---- additions ----

void Processing_Impl::addEntity(const EntityPtr& entity) { addEntityWithCallback(entity, AddedCallback(), false); }

void Processing_Impl::addEntityWithCallback(const EntityPtr& entity, const AddedCallback& callback, bool immediate) {
  if (!entity) return;
  // A thread that holds the list (a frame or a query reply on the worker)
  // cannot insert now without waiting for itself: it queues instead.
  if (immediate && !holdsListOnThisThread() && prepareEntity(entity)) {
    insertEntity(entity, callback);
    return;
  }
  postTask([entity, callback](Processing_Impl& self) { self.queueEntity(entity, callback); });
}

void Processing_Impl::queueEntity(const EntityPtr& entity, const AddedCallback& callback) {
  TARVOK_EXPECT_WORKER(m_Worker);
  std::lock_guard<std::mutex> lock(m_PendingLock);
  m_PendingEntities.push_back(PendingEntity{entity, callback});
}

bool Processing_Impl::prepareEntity(const EntityPtr& entity) {
  std::shared_ptr<Processing> self;
  {
    std::lock_guard<std::mutex> lock(m_ServicesLock);
    self = m_Self.lock();
  }
  entity->setProcessing(self);
  const int stage = m_Hooks.getStage();
  if (entity->getStage() < stage && entity->getStage() < LifecycleHooks::Initialised) entity->init();
  if (entity->getStage() < stage && entity->getStage() < LifecycleHooks::Started) {
    if (!entity->isReady()) return false;
    entity->start();
    return true;
  }
  return entity->isReady();
}

bool Processing_Impl::insertEntity(const EntityPtr& entity, const AddedCallback& callback) {
  {
    // The duplicate check and the append under one hold, so that two
    // threads adding the same entity cannot both get in.
    std::unique_lock<std::shared_mutex> lock(m_EntitiesLock);
    if (!m_EntitySet.insert(entity.get()).second) {
      lock.unlock();
      GRELK_ERROR("Duplicate entity added... type: " << entity->getSceneType());
      return false;
    }
    m_Entities.push_back(entity);
  }
  callback(entity);
  entity->runAddedHooks();
  return true;
}

bool Processing_Impl::containsEntity(const EntityPtr& entity) {
  SharedListHold hold(*this);
  return m_EntitySet.count(entity.get()) != 0;
}

void Processing_Impl::insertPendingEntities() {
  TARVOK_EXPECT_WORKER(m_Worker);
  std::list<PendingEntity> batch;
  {
    std::lock_guard<std::mutex> lock(m_PendingLock);
    if (m_PendingEntities.empty()) return;
    batch.swap(m_PendingEntities);
  }
  std::unordered_set<const Entity*> handled;
  std::list<PendingEntity> waiting;
  for (PendingEntity& entry : batch) {
    if (handled.count(entry.entity.get())) continue;  // a refused duplicate goes too
    if (prepareEntity(entry.entity)) {
      handled.insert(entry.entity.get());
      insertEntity(entry.entity, entry.callback);
    } else {
      waiting.push_back(std::move(entry));
    }
  }
  waiting.remove_if([&](const PendingEntity& entry) { return handled.count(entry.entity.get()) != 0; });
  std::lock_guard<std::mutex> lock(m_PendingLock);
  m_PendingEntities.splice(m_PendingEntities.begin(), waiting);
}

// ---- frames ----

void Processing_Impl::requestFrame() {
  if (!m_ReadyForFrame.exchange(false)) return;  // one is queued or running
  postTask([](Processing_Impl& self) { self.runFrame(); });
}

void Processing_Impl::runFrame() {
  TARVOK_EXPECT_WORKER(m_Worker);
  insertPendingEntities();
  if (!removalQueueEmpty()) runRemovalsNow(true);
  std::shared_ptr<input::GameController> controller;
  {
    std::lock_guard<std::mutex> lock(m_ServicesLock);
    controller = m_GameController;
  }
  if (controller) controller->poll();
  SharedListHold hold(*this);
  // The walk is bound by memory, not by work: fetch the entities a few
  // steps ahead, and their components once their lists have arrived.
  constexpr std::size_t kEntityLead = 8;
  constexpr std::size_t kComponentLead = 4;
  const std::size_t count = m_Entities.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kEntityLead < count) m_Entities[i + kEntityLead]->prefetchFrameData();
    if (i + kComponentLead < count) m_Entities[i + kComponentLead]->prefetchComponents();
    m_Entities[i]->process();
  }
  m_ReadyForFrame.store(true);
}

// ---- removals ----

void Processing_Impl::queueRemoval(const EntityPtr& entity) {
  if (!entity) return;
  entity->prepareRemoval();
  std::lock_guard<std::mutex> lock(m_RemovalLock);
  m_RemovalQueue.push_back(entity);
}

bool Processing_Impl::removalQueueEmpty() {
  std::lock_guard<std::mutex> lock(m_RemovalLock);
  return m_RemovalQueue.empty();
}

void Processing_Impl::runRemovalsNow(bool post) {
  if (removalQueueEmpty()) return;
  if (post) {
    postTask([](Processing_Impl& self) { self.runRemovals(); });
  } else if (!m_Worker->invokeAndWait([this] { runRemovals(); })) {
    GRELK_ERROR("Processing could not run its removals on ProcessingWorker");
  }
}

void Processing_Impl::runRemovals() {
  TARVOK_EXPECT_WORKER(m_Worker);
  std::vector<EntityPtr> batch;
  {
    std::lock_guard<std::mutex> lock(m_RemovalLock);
    batch.swap(m_RemovalQueue);
  }
  if (batch.empty()) return;
  // Entities still at stage 1 wait for a later pass; every other entity is
  // shut down once, outside the list lock, then erased in one exclusive hold.
  std::vector<EntityPtr> setAside;
  std::vector<EntityPtr> leaving;
  std::unordered_set<const Entity*> gone;
  for (const EntityPtr& entity : batch) {
    if (entity->getStage() == LifecycleHooks::Initialised) {
      setAside.push_back(entity);
    } else if (gone.insert(entity.get()).second) {
      leaving.push_back(entity);
    }
  }
  for (const EntityPtr& entity : leaving) entity->shutdown();
  eraseFromList(gone);
  if (setAside.empty()) return;
  std::lock_guard<std::mutex> lock(m_RemovalLock);
  m_RemovalQueue.insert(m_RemovalQueue.begin(), setAside.begin(), setAside.end());
}

void Processing_Impl::eraseFromList(const std::unordered_set<const Entity*>& gone) {
  if (gone.empty()) return;
  std::unique_lock<std::shared_mutex> lock(m_EntitiesLock);
  m_Entities.erase(std::remove_if(m_Entities.begin(), m_Entities.end(),
                                  [&](const EntityPtr& entity) { return gone.count(entity.get()) != 0; }),
                   m_Entities.end());
  for (const Entity* entity : gone) m_EntitySet.erase(entity);
}

void Processing_Impl::removeEntity(const EntityPtr& entity) {
  if (!entity) return;
  postTask([entity](Processing_Impl& self) { self.removeNow(entity); });
}

void Processing_Impl::removeNow(const EntityPtr& entity) {
  TARVOK_EXPECT_WORKER(m_Worker);
  entity->prepareRemoval();
  entity->shutdown();
  eraseFromList({entity.get()});
  // An addition still waiting for the entity to be ready must not insert it
  // after its shutdown, and a queued removal must not shut it down again.
  {
    std::lock_guard<std::mutex> lock(m_PendingLock);
    m_PendingEntities.remove_if([&](const PendingEntity& entry) { return entry.entity == entity; });
  }
  std::lock_guard<std::mutex> lock(m_RemovalLock);
  m_RemovalQueue.erase(std::remove(m_RemovalQueue.begin(), m_RemovalQueue.end(), entity), m_RemovalQueue.end());
}

void Processing_Impl::removeAllEntities() {
  postTask([](Processing_Impl& self) { self.queueAllForRemoval(false); });
}

void Processing_Impl::removeAllEntitiesExceptExcluded() {
  postTask([](Processing_Impl& self) { self.queueAllForRemoval(true); });
}

void Processing_Impl::queueAllForRemoval(bool keepExcluded) {
  TARVOK_EXPECT_WORKER(m_Worker);
  {
    SharedListHold hold(*this);
    for (const EntityPtr& entity : m_Entities) {
      if (keepExcluded && entity->isExcluded()) continue;
      queueRemoval(entity);
    }
  }
  runRemovalsNow(true);
}

bool Processing_Impl::holdsListOnThisThread() const { return SharedListHold::heldBy(this); }

// ---- synchronous reads ----

Processing::EntityList Processing_Impl::getEntityList() {
  SharedListHold hold(*this);
  return EntityList(m_Entities.begin(), m_Entities.end());
}

int Processing_Impl::countEntitiesOfType(int type) {
  SharedListHold hold(*this);
  int count = 0;
  for (const EntityPtr& entity : m_Entities) {
    if (entity->getSceneType() == static_cast<unsigned>(type)) ++count;
  }
  return count;
}

}  // namespace framework
