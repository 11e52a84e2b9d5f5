#pragma once
// One behaviour of an entity (its scene node, its body, its health, ...).
// Components never call each other: they subscribe on their owner's
// dispatcher (or the Processing's bus) in init() and send messages through
// sendMessage(), which reaches the component's own dispatcher and then, for
// a top-level component, the owner entity and all its components.
//
// A component may hold sub-components that it manages itself; they share
// its owner and Processing, and their messages stay on their own
// dispatchers. The owner entity drives the life: setEntity, initAll,
// activate, startAll, update every frame unless disabled, shutdown.
//
// Threads: the owner's thread (as a rule "ProcessingWorker") drives the life
// and the hook lists; the owner link, the Processing handle, the connection
// list and the flags may be used from any thread.
#include <atomic>
#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "framework/Entity.h"
#include "framework/MessageDispatcher.h"
#include "framework/Processing.h"

namespace framework::data {
class DataMap;
}

namespace framework::component {

// Binds a subscription to "ProcessingWorker", the worker that runs the
// entity frames and so every component's update: a message sent there is
// handled at once, one sent from another thread is posted there
// (MessageDispatcher::connectOn). A handler bound so shares its state with
// update() without a lock. Without a Processing the subscription is an
// ordinary one: no frame runs then either.
struct OnProcessingWorker {};
inline constexpr OnProcessingWorker onProcessingWorker{};

class Component : public std::enable_shared_from_this<Component> {
 public:
  using Hook = boost::function<void()>;

  Component();
  explicit Component(const std::shared_ptr<Entity>& owner);
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Connects the component's handlers.
  virtual void init() {}
  virtual void start() {}
  virtual void update() {}
  // Clean-up when the component or its entity is removed.
  virtual void stop() {}
  virtual void onActivate() {}
  virtual void onDeactivate() {}
  virtual bool save(const std::string& prefix, std::shared_ptr<data::DataMap>& map);
  virtual bool load(const std::string& prefix, std::shared_ptr<data::DataMap>& map);

  // Owner and Processing handle, passed on to every sub-component.
  void setEntity(const std::shared_ptr<Entity>& entity);
  void setParent(const std::shared_ptr<Component>& parent);
  void addSubComponent(const std::shared_ptr<Component>& child);
  // addComponent of the owner entity.
  void addSiblingComponent(const std::shared_ptr<Component>& sibling);

  std::shared_ptr<Entity> getOwner() const;
  std::shared_ptr<Component> getParent() const;
  std::shared_ptr<Processing> getProcessing() const;
  std::shared_ptr<Component> getSelf() { return shared_from_this(); }
  MessageDispatcher& getDispatcher() { return m_Dispatcher; }
  const std::list<std::shared_ptr<Component>>& getSubComponents() const { return m_SubComponents; }

  // Own dispatcher first; then, for a top-level component, the owner's.
  // Nothing at all when the owner is gone.
  void sendMessage(const messages::Message_base& message);
  void sendToProcessing(const messages::Message_base& message);

  // On the owner entity's dispatcher; kept in the connection list. Without
  // a living owner nothing is connected (a warning, an empty connection).
  template <class M, class Handler>
  boost::signals2::connection connect(Handler&& handler) {
    std::shared_ptr<Entity> owner = getOwner();
    if (!owner) return refuseConnect("connect");
    return keep(owner->getDispatcher().connect<M>(std::forward<Handler>(handler)));
  }
  template <class M, class Handler>
  boost::signals2::connection connect(Handler&& handler, OnProcessingWorker) {
    std::shared_ptr<Entity> owner = getOwner();
    if (!owner) return refuseConnect("connect");
    return keep(owner->getDispatcher().connectOn<M>(processingWorker(), std::forward<Handler>(handler)));
  }
  // On the Processing's bus; kept in the connection list.
  template <class M, class Handler>
  boost::signals2::connection connectToProcessing(Handler&& handler) {
    std::shared_ptr<Processing> processing = getProcessing();
    if (!processing) return refuseConnect("connectToProcessing");
    return keep(processing->getDispatcher().connect<M>(std::forward<Handler>(handler)));
  }
  template <class M, class Handler>
  boost::signals2::connection connectToProcessing(Handler&& handler, OnProcessingWorker) {
    std::shared_ptr<Processing> processing = getProcessing();
    if (!processing) return refuseConnect("connectToProcessing");
    return keep(processing->getDispatcher().connectOn<M>(processing->getWorker(), std::forward<Handler>(handler)));
  }
  // On another entity's dispatcher (one this component watches); kept.
  template <class M, class Handler>
  boost::signals2::connection connectToEntity(Handler&& handler, const std::shared_ptr<Entity>& target) {
    if (!target) return refuseConnect("connectToEntity");
    return keep(target->getDispatcher().connect<M>(std::forward<Handler>(handler)));
  }
  void keepConnection(const boost::signals2::connection& connection);
  void disconnectAll();
  // "ProcessingWorker" of the Processing; null without one.
  std::shared_ptr<Worker> processingWorker() const;

  // init(), then each sub-component linked and initialised.
  void initAll();
  // start(), the start hooks, then each sub-component's startAll().
  void startAll();
  // Connections cut, dispatcher cleared, sub-components shut down, stop(),
  // owner link dropped. Does not deactivate.
  void shutdown();

  void activate();
  void deactivate();
  bool isActive() const { return m_Active.load(); }

  void setDisabled(bool disabled);
  bool isDisabled() const { return m_Disabled.load(std::memory_order_relaxed); }
  void updateIfEnabled() {
    if (!m_Disabled.load(std::memory_order_relaxed)) update();
  }

  void addStartHook(const Hook& hook) { m_StartHooks.push_back(hook); }
  void addLateStartHook(const Hook& hook) { m_LateStartHooks.push_back(hook); }
  void runStartHooks();
  void runLateStartHooks();

  bool isReady() const { return m_Ready.load(); }
  void setReady(bool ready) { m_Ready.store(ready); }
  bool getActivateWhenLate() const { return m_ActivateWhenLate.load(); }
  void setActivateWhenLate(bool activate) { m_ActivateWhenLate.store(activate); }

 private:
  void setEntity(const std::shared_ptr<Entity>& entity, const std::shared_ptr<Processing>& processing);
  boost::signals2::connection keep(const boost::signals2::connection& connection);
  boost::signals2::connection refuseConnect(const char* operation) const;

  std::atomic<bool> m_ActivateWhenLate{true};
  std::atomic<bool> m_Active{false};
  std::atomic<bool> m_Disabled{false};
  std::atomic<bool> m_Ready{true};
  MessageDispatcher m_Dispatcher;
  std::list<std::shared_ptr<Component>> m_SubComponents;
  // Taken by activate and deactivate (parent before child).
  std::mutex m_ActivationLock;

  // Guards the owner link, the parent link, the Processing handle and the
  // connection list.
  mutable std::mutex m_LinkLock;
  std::weak_ptr<Entity> m_Owner;
  std::weak_ptr<Component> m_Parent;
  std::shared_ptr<Processing> m_Processing;
  std::list<boost::signals2::connection> m_Connections;

  std::list<Hook> m_LateStartHooks;
  std::list<Hook> m_StartHooks;
};

}  // namespace framework::component
