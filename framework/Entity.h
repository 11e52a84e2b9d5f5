#pragma once
// One game object: a position and an orientation, its own message
// dispatcher on which its components talk, its components, and the
// Processing that runs it. Always held by std::shared_ptr.
//
// The Processing drives its life on "ProcessingWorker": init (own handlers,
// init hooks, components linked, initialised and activated), start (start
// hooks, components started), process once per frame (component updates,
// then update()), shutdown when removed (subscriptions and dispatcher
// cleared, components shut down, onShutdown()).
//
// Components added before init wait in the component list and come up with
// the entity; components added later are brought up at once and join the
// list at the start of the entity's next frame. Removals queued during a
// frame take effect at its end; adding a component back before then cancels
// its removal, and adding one the entity already holds changes nothing.
//
// Threads: process, shutdown, init and start run on the thread that drives
// the entity (as a rule "ProcessingWorker"); addComponent, removeComponent,
// the message sends, the flag setters and every getter may be called from
// any thread. Position, orientation and direction are read and written whole.
#include <atomic>
#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>
#include <list>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/math/GrelkVector.h"
#include "framework/LifecycleHooks.h"
#include "framework/MessageDispatcher.h"
#include "framework/Processing.h"
#include "framework/SeqLocked.h"
#include "framework/math/GrelkQuaternion.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace framework {

namespace component {
class Component;
}
namespace data {
class DataMap;
}

class Entity : public std::enable_shared_from_this<Entity> {
 public:
  using Position = GrelkVector<4, double, 0>;
  using ComponentPtr = std::shared_ptr<component::Component>;
  using ComponentList = std::list<ComponentPtr>;
  using PositionMessage = messages::PositionMessage;
  using OrientationMessage = messages::OrientationMessage;

  Entity(const Position& position, const std::shared_ptr<Processing>& processing);
  virtual ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // Called when the Processing queues the entity for removal and again just
  // before it shuts it down.
  virtual void prepareRemoval() {}
  virtual bool save(const std::string& prefix, std::shared_ptr<data::DataMap>& map);
  virtual bool load(const std::string& prefix, std::shared_ptr<data::DataMap>& map);
  // Per-frame work of subclasses, after the components' updates.
  virtual void update() {}
  // Last step of shutdown.
  virtual void onShutdown() {}

  unsigned getKey() const { return m_Key; }
  std::shared_ptr<Entity> getSelf() { return shared_from_this(); }
  std::shared_ptr<Processing> getProcessing() const;
  void setProcessing(const std::shared_ptr<Processing>& processing);
  MessageDispatcher& getDispatcher() { return m_Dispatcher; }

  Position getPosition() const { return m_Position.load(); }
  Position getOrientation() const { return m_Facing.load().orientation; }
  Position getDirection() const { return m_Facing.load().direction; }
  math::GrelkQuaternion getRotation() const { return m_Rotation.load(); }
  void setRotation(const math::GrelkQuaternion& rotation) { m_Rotation.store(rotation); }

  unsigned getSceneType() const { return m_SceneType.load(std::memory_order_relaxed); }
  void setSceneType(const unsigned& type) { m_SceneType.store(type, std::memory_order_relaxed); }
  bool isReady() const { return m_Ready.load(); }
  void setReady(bool ready) { m_Ready.store(ready); }
  // The markers only ever set their flag; the argument is not used.
  bool isExcluded() const { return m_Excluded.load(std::memory_order_relaxed); }
  void setExcluded(bool = true) { m_Excluded.store(true, std::memory_order_relaxed); }
  bool isChunkOwned() const { return m_ChunkOwned.load(std::memory_order_relaxed); }
  void setChunkOwned(bool = true) { m_ChunkOwned.store(true, std::memory_order_relaxed); }
  bool isSaveMarked() const { return m_SaveMarked.load(std::memory_order_relaxed); }
  void setSaveMarked(bool = true) { m_SaveMarked.store(true, std::memory_order_relaxed); }
  bool isDisabled() const { return m_Disabled.load(std::memory_order_relaxed); }
  // Stops (or restores) processing and message delivery of the entity and
  // its components; subscriptions stay.
  void setDisabled(bool disabled);
  bool isInitialised() const { return m_Initialised.load(); }

  // The entity's stage (0 none, 1 initialised, 2 started) and its hooks;
  // subclasses add their set-up as init or start hooks in their constructors.
  LifecycleHooks& getHooks() { return m_Hooks; }
  int getStage() const { return m_Hooks.getStage(); }

  // The entity's own handlers and its components hear it.
  void sendMessage(const messages::Message_base& message) { m_Dispatcher.send(message); }
  // The Processing's shared bus.
  void sendToProcessing(const messages::Message_base& message);
  // Flags bit 31: own dispatcher; then bit 30 (0x40000000): the shared bus.
  void routeMessage(const messages::Message_base& message);

  // On the entity's own dispatcher. The connection is returned, not kept:
  // the subscription lasts until shutdown clears the dispatcher.
  template <class M, class Handler>
  boost::signals2::connection connect(Handler&& handler) {
    return m_Dispatcher.connect<M>(std::forward<Handler>(handler));
  }
  // On the Processing's bus; the connection is kept and cut at shutdown.
  template <class M, class Handler>
  boost::signals2::connection connectToProcessing(Handler&& handler) {
    std::shared_ptr<Processing> processing = getProcessing();
    if (!processing) return {};
    return processing->connect<M>(std::forward<Handler>(handler), *this);
  }
  void keepConnection(const boost::signals2::connection& connection);

  // Brings the component up and lists it. A component the entity holds
  // already (listed, or waiting to join the list) stays as it is, and a
  // removal queued for it is cancelled: removed and added back within one
  // frame, it is still there after the frame, subscribed once.
  void addComponent(const ComponentPtr& component);
  // Queued; takes effect at the end of the entity's next frame.
  void removeComponent(const ComponentPtr& component);
  // A copy of the component list, taken under its lock.
  ComponentList getComponents() const;
  // What the entity holds as of now: the list, then the components added
  // late that join it at the next frame, without those queued for removal.
  // Code that switches components on and off within one frame (a toggle
  // heard twice) asks this, not the list.
  ComponentList getCurrentComponents() const;
  // The first component (in list order) that is a T, or null.
  template <class T>
  std::shared_ptr<T> getComponent() const {
    std::shared_lock<std::shared_mutex> lock(m_ComponentLock);
    for (const ComponentPtr& component : m_Components) {
      if (auto found = std::dynamic_pointer_cast<T>(component)) return found;
    }
    return nullptr;
  }
  // The first current component (getCurrentComponents) that is a T, or null.
  template <class T>
  std::shared_ptr<T> getCurrentComponent() const {
    for (const ComponentPtr& component : getCurrentComponents()) {
      if (auto found = std::dynamic_pointer_cast<T>(component)) return found;
    }
    return nullptr;
  }
  void saveComponents(const std::string& prefix, std::shared_ptr<data::DataMap>& map);
  void loadComponents(const std::string& prefix, std::shared_ptr<data::DataMap>& map);

  void addAddedHook(const boost::function<void()>& hook);
  // Run by the Processing after it has inserted the entity.
  void runAddedHooks();

  // How a game object adds further entities to its own Processing.
  void addEntity(const std::shared_ptr<Entity>& entity);
  // Asks the Processing to remove this entity (after the current task).
  void removeFromProcessing();

  void init();
  void start();
  void process();
  // Cache hints for the frame loop (ProcessingWorker only): the component
  // list is read under the same rule as process() walks it.
  void prefetchFrameData() const {
    __builtin_prefetch(this);
    __builtin_prefetch(&m_Components);
  }
  void prefetchComponents() const {
    if (!m_Initialised.load(std::memory_order_acquire)) return;
    for (const auto& component : m_Components) __builtin_prefetch(component.get());
  }
  // Cuts the subscriptions and shuts the components down; while another
  // thread is still sending to the entity, this finishes on the entity's
  // worker once that send has ended (see Entity.cpp).
  void shutdown();

 protected:
  void handlePositionMessage(const PositionMessage& message);
  void handleOrientationMessage(const OrientationMessage& message);

 private:
  struct Facing {
    Position orientation;
    Position direction;
  };

  void finishShutdown();
  static void lateStart(const ComponentPtr& component, const std::shared_ptr<Entity>& owner);
  void mergeLateComponents();
  void processRemovals();
  // Takes the component out of the removal queue; true when it was queued.
  bool cancelRemoval(const ComponentPtr& component);
  // Listed, or waiting in the late list.
  bool holdsComponent(const ComponentPtr& component) const;

  const unsigned m_Key;
  // What every frame reads comes first, on the object's first cache lines:
  // a frame walks thousands of entities and should not miss the cache on
  // each of them several times.
  std::atomic<unsigned> m_SceneType{0};
  std::atomic<bool> m_Initialised{false};
  std::atomic<bool> m_Excluded{false};
  std::atomic<bool> m_ChunkOwned{false};
  std::atomic<bool> m_SaveMarked{false};
  std::atomic<bool> m_Disabled{false};
  std::atomic<bool> m_Ready{true};
  std::atomic<bool> m_HasLateComponents{false};
  std::atomic<bool> m_HasRemovals{false};
  SeqLocked<Position> m_Position;
  std::vector<ComponentPtr> m_Components;  // guarded by m_ComponentLock
  SeqLocked<Facing> m_Facing;
  SeqLocked<math::GrelkQuaternion> m_Rotation;
  MessageDispatcher m_Dispatcher;
  LifecycleHooks m_Hooks;

  // Guards the Processing handle, the connection list and the added hooks.
  mutable std::mutex m_LinkLock;
  std::shared_ptr<Processing> m_Processing;
  std::list<boost::signals2::connection> m_Connections;
  std::list<boost::function<void()>> m_AddedHooks;

  // The component list. Once the entity is initialised it changes only on
  // the thread that processes the entity (under the exclusive lock), so the
  // frame loop walks it without locking; other threads read it shared.
  mutable std::shared_mutex m_ComponentLock;
  bool m_InitWalkDone = false;  // guarded by m_ComponentLock

  mutable std::shared_mutex m_LateLock;
  std::vector<ComponentPtr> m_LateComponents;

  mutable std::mutex m_RemovalLock;
  std::vector<ComponentPtr> m_RemovalQueue;
};

}  // namespace framework
