#pragma once
// The one implementation of framework::Processing. Everything that changes
// the entity list runs on "ProcessingWorker", except the immediate addition
// of a ready entity, which inserts on the caller's thread under the list's
// exclusive lock.
//
// Locks: m_PendingLock and m_RemovalLock are leaves; m_EntitiesLock is held
// shared by a frame's whole walk and by the queries, exclusively only for
// the append or erase itself (never while entity or component code runs),
// so an entity's shutdown or a component's stop may count entities.
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_set>
#include <vector>

#include "framework/LifecycleHooks.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"

namespace framework {

namespace input {
class GameController;
}

class Processing_Impl : public Processing {
 public:
  Processing_Impl();
  ~Processing_Impl() override;

  void init() override;
  void start() override;
  void stop() override;
  void destroy() override;
  void send(const messages::Message_base& message) override;
  void addEntityWithCallback(const EntityPtr& entity, const AddedCallback& callback, bool immediate) override;
  void addEntity(const EntityPtr& entity) override;
  void removeEntity(const EntityPtr& entity) override;
  void removeAllEntities() override;
  void removeAllEntitiesExceptExcluded() override;
  void requestFrame() override;
  void queueRemoval(const EntityPtr& entity) override;
  void requestEntities(const ListCallback& callback) override;
  EntityList getEntityList() override;
  void requestEntitiesInBox(const Position& min, const Position& max, const ListCallback& callback) override;
  void requestEntitiesOutsideRadius(const Position& centre, double radius, const ListCallback& callback) override;
  void requestEntitiesInArea(const Position& min, const Position& max, const ListCallback& callback) override;
  void requestEntitiesInRadius(const Position& centre, double radius, const ListCallback& callback) override;
  void requestAllEntitiesOutsideRadius(const Position& centre, double radius,
                                       const ListCallback& callback) override;
  int countEntitiesOfType(int type) override;
  void requestEntityCountOfType(int type, const CountCallback& callback) override;
  void requestEntityCountInBox(const Position& min, const Position& max, int type,
                               const CountCallback& callback) override;
  void setSoundEngine(const std::shared_ptr<engine::SoundEngine>& engine) override;
  void setSelf(const std::shared_ptr<Processing>& self) override;
  std::shared_ptr<Worker> getWorker() const override { return m_Worker; }

  int getStage() const { return m_Hooks.getStage(); }

 private:
  struct PendingEntity {
    EntityPtr entity;
    AddedCallback callback;
  };
  class SharedListHold;

  // Posts a member call to the worker; the task holds the processing weakly,
  // so queued work never keeps it alive (nor runs after it is gone).
  template <class F>
  void postTask(F task);

  void runFrame();
  void insertPendingEntities();
  bool prepareEntity(const EntityPtr& entity);
  bool insertEntity(const EntityPtr& entity, const AddedCallback& callback);
  bool containsEntity(const EntityPtr& entity);
  void queueEntity(const EntityPtr& entity, const AddedCallback& callback);
  void removeNow(const EntityPtr& entity);
  void queueAllForRemoval(bool keepExcluded);
  void runRemovals();
  void runRemovalsNow(bool post);
  bool removalQueueEmpty();
  void eraseFromList(const std::unordered_set<const Entity*>& gone);
  void finish();
  void releaseLeftovers();
  void stopSoundEngine(bool release);
  bool holdsListOnThisThread() const;

  void onInit();
  void onStart();
  void onStop();
  void onDestroy();
  void handleStateMessage14(const messages::EnteredWaterMessage& message);
  void handleStateMessage15(const messages::LeftWaterMessage& message);
  void handleSoundMessage(const messages::SoundMessage& message);

  // Queries (ProcessingQueries.cpp): one walk under the shared hold.
  template <class Keep>
  std::list<EntityPtr> collect(Keep keep);

  LifecycleHooks m_Hooks;
  std::shared_ptr<Worker> m_Worker;

  // Guards the engine handles and the own handle.
  mutable std::mutex m_ServicesLock;
  std::shared_ptr<engine::SoundEngine> m_SoundEngine;
  std::shared_ptr<input::GameController> m_GameController;
  std::weak_ptr<Processing> m_Self;

  mutable std::shared_mutex m_EntitiesLock;
  std::vector<EntityPtr> m_Entities;  // insertion order; no duplicates
  std::unordered_set<const Entity*> m_EntitySet;

  std::mutex m_PendingLock;
  std::list<PendingEntity> m_PendingEntities;

  std::mutex m_RemovalLock;
  std::vector<EntityPtr> m_RemovalQueue;

  std::atomic<bool> m_ReadyForFrame{true};
  std::atomic<bool> m_Finished{false};
};

}  // namespace framework

// ---- inline helpers shared by the Processing's source files ----

namespace framework {

// The shared hold of the entity list, taken once per thread: code that runs
// inside a frame or a query reply on the worker (and asks for a count, say)
// reads the list under the hold its thread already has.
class Processing_Impl::SharedListHold {
 public:
  explicit SharedListHold(const Processing_Impl& processing)
      : m_Processing(processing), m_Nested(t_Holder == &processing) {
    if (m_Nested) return;
    m_Processing.m_EntitiesLock.lock_shared();
    m_Previous = t_Holder;
    t_Holder = &processing;
  }
  ~SharedListHold() {
    if (m_Nested) return;
    t_Holder = m_Previous;
    m_Processing.m_EntitiesLock.unlock_shared();
  }
  SharedListHold(const SharedListHold&) = delete;
  SharedListHold& operator=(const SharedListHold&) = delete;

  static bool heldBy(const Processing_Impl* processing) { return t_Holder == processing; }

 private:
  const Processing_Impl& m_Processing;
  const bool m_Nested;
  const Processing_Impl* m_Previous = nullptr;
  static inline thread_local const Processing_Impl* t_Holder = nullptr;
};

template <class F>
void Processing_Impl::postTask(F task) {
  std::weak_ptr<Processing> self;
  {
    std::lock_guard<std::mutex> lock(m_ServicesLock);
    self = m_Self;
  }
  m_Worker->post([self, task]() {
    if (std::shared_ptr<Processing> strong = self.lock()) task(static_cast<Processing_Impl&>(*strong));
  });
}

}  // namespace framework
