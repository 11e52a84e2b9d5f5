#pragma once
// The process-wide entity service: the shared message bus, the list of live
// entities, and the worker "ProcessingWorker" on which every entity frame,
// removal, queued addition and spatial query runs.
//
//   any thread            ProcessingWorker
//   addEntity ----------> queued; inserted at the start of the next frame
//                         once the entity is ready (init, start, callback,
//                         added hooks)
//   requestFrame -------> one frame: pending additions, controller poll,
//                         Entity::process of every entity in list order.
//                         A request while a frame is queued or running is
//                         dropped, never deferred.
//   removeEntity -------> after the current task: shutdown, then erased
//   requestEntitiesIn.. > walked between frames, answered through a Callback
//   send ---------------> the shared dispatcher, on the caller's thread
//
// One instance is made with create(); the World owns the stages (init,
// start, stop, destroy) and asks for one frame per tick.
#include <boost/signals2/connection.hpp>
#include <list>
#include <memory>
#include <type_traits>
#include <utility>

#include "framework/AIManager.h"
#include "framework/Callback.h"
#include "framework/math/GrelkVector.h"
#include "framework/MessageDispatcher.h"

namespace framework {

class Entity;
class Worker;

namespace engine {
class SoundEngine;
}

class Processing {
 public:
  using EntityPtr = std::shared_ptr<Entity>;
  using EntityList = std::list<EntityPtr>;
  using Position = GrelkVector<4, double, 0>;
  using AddedCallback = Callback<void (*)(const std::shared_ptr<Entity>&)>;
  using ListCallback = Callback<void (*)(const std::list<std::shared_ptr<Entity>>&)>;
  using CountCallback = Callback<void (*)(int)>;

  Processing();
  virtual ~Processing();
  Processing(const Processing&) = delete;
  Processing& operator=(const Processing&) = delete;

  // Stages, called by the owner (the World) in this order, never on
  // "ProcessingWorker".
  virtual void init() = 0;
  virtual void start() = 0;
  // Clears the bus, removes every entity and stops the sound engine, on the
  // worker; returns when that is done.
  virtual void stop() = 0;
  virtual void destroy() = 0;

  virtual void send(const messages::Message_base& message) = 0;

  // immediate: a ready entity is inserted on the calling thread at once.
  virtual void addEntityWithCallback(const EntityPtr& entity, const AddedCallback& callback,
                                     bool immediate) = 0;
  virtual void addEntity(const EntityPtr& entity) = 0;
  virtual void removeEntity(const EntityPtr& entity) = 0;
  virtual void removeAllEntities() = 0;
  virtual void removeAllEntitiesExceptExcluded() = 0;
  virtual void requestFrame() = 0;
  virtual void queueRemoval(const EntityPtr& entity) = 0;

  // Queries: each posts one task that answers through its callback once.
  virtual void requestEntities(const ListCallback& callback) = 0;
  virtual EntityList getEntityList() = 0;
  virtual void requestEntitiesInBox(const Position& min, const Position& max, const ListCallback& callback) = 0;
  virtual void requestEntitiesOutsideRadius(const Position& centre, double radius,
                                            const ListCallback& callback) = 0;
  virtual void requestEntitiesInArea(const Position& min, const Position& max, const ListCallback& callback) = 0;
  virtual void requestEntitiesInRadius(const Position& centre, double radius, const ListCallback& callback) = 0;
  virtual void requestAllEntitiesOutsideRadius(const Position& centre, double radius,
                                               const ListCallback& callback) = 0;
  virtual int countEntitiesOfType(int type) = 0;
  virtual void requestEntityCountOfType(int type, const CountCallback& callback) = 0;
  virtual void requestEntityCountInBox(const Position& min, const Position& max, int type,
                                       const CountCallback& callback) = 0;

  virtual void setSoundEngine(const std::shared_ptr<engine::SoundEngine>& engine) = 0;
  virtual void setSelf(const std::shared_ptr<Processing>& self) = 0;

  // "ProcessingWorker": the exit sequence stops and joins it before the
  // objects it uses are released.
  virtual std::shared_ptr<Worker> getWorker() const = 0;

  // A new processing, kept in a process-wide handle (replacing the previous
  // one) and given its own handle.
  static std::shared_ptr<Processing> create();
  // Drops the process-wide handle of create() (the exit sequence does this
  // after the worker has been joined).
  static void releaseCreated();

  MessageDispatcher& getDispatcher() const { return *m_Dispatcher; }
  // Empty from the start; its members are released with the processing.
  AIManager& getAIManager() { return m_AIManager; }

  // Subscribes on the shared bus and keeps the connection in the keeper's
  // list (an entity or a component, by reference or by pointer).
  template <class M, class Handler, class Keeper>
  boost::signals2::connection connect(Handler&& handler, Keeper&& keeper) {
    boost::signals2::connection connection = m_Dispatcher->connect<M>(std::forward<Handler>(handler));
    keeperOf(keeper).keepConnection(connection);
    return connection;
  }

 protected:
  std::shared_ptr<MessageDispatcher> m_Dispatcher;

 private:
  AIManager m_AIManager;

  template <class K>
  struct IsSharedPointer : std::false_type {};
  template <class K>
  struct IsSharedPointer<std::shared_ptr<K>> : std::true_type {};

  template <class K>
  static auto& keeperOf(K& keeper) {
    using Plain = std::remove_cv_t<K>;
    if constexpr (std::is_pointer<Plain>::value || IsSharedPointer<Plain>::value) {
      return *keeper;
    } else {
      return keeper;
    }
  }
};

}  // namespace framework
