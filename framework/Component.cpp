/*
 * Links a component to its entity, parent and Processing, and passes the life stages down the tree
 * of sub-components. Owner and parent are weak links, so a component does not keep its entity
 * alive; the Processing is held strongly. The link lock covers just the reading or changing of
 * these members, and messages, hooks and calls to sub-components run outside it.
 */
#include "framework/Component.h"

#include "framework/platform/Logging.h"

namespace framework::component {

Component::Component() = default;

Component::Component(const std::shared_ptr<Entity>& owner) : m_Owner(owner) {}

Component::~Component() = default;

bool Component::save(const std::string&, std::shared_ptr<data::DataMap>&) { return false; }

bool Component::load(const std::string&, std::shared_ptr<data::DataMap>&) { return false; }

void Component::setEntity(const std::shared_ptr<Entity>& entity) {
  // Looked up once here and passed down, so the whole tree gets the same Processing.
  setEntity(entity, entity ? entity->getProcessing() : nullptr);
}

void Component::setEntity(const std::shared_ptr<Entity>& entity, const std::shared_ptr<Processing>& processing) {
  {
    std::lock_guard<std::mutex> lock(m_LinkLock);
    m_Owner = entity;
    m_Processing = processing;
  }
  for (const auto& child : m_SubComponents) child->setEntity(entity, processing);
}

void Component::setParent(const std::shared_ptr<Component>& parent) {
  // Read before the own lock is taken, so the link locks of parent and child are not held
  // together.
  std::shared_ptr<Processing> processing = parent ? parent->getProcessing() : nullptr;
  std::lock_guard<std::mutex> lock(m_LinkLock);
  m_Parent = parent;
  m_Processing = processing;
}

// getSelf() needs a shared pointer to this component to exist already, so a constructor cannot add
// children. The child gets only parent and Processing here; its owner comes with setEntity() or
// initAll().
void Component::addSubComponent(const std::shared_ptr<Component>& child) {
  if (!child) return;
  child->setParent(getSelf());
  m_SubComponents.push_back(child);
}

void Component::addSiblingComponent(const std::shared_ptr<Component>& sibling) {
  if (std::shared_ptr<Entity> owner = getOwner()) {
    owner->addComponent(sibling);
  } else {
    GRELK_WARN("addSiblingComponent: the owner entity is gone");
  }
}

std::shared_ptr<Entity> Component::getOwner() const {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  return m_Owner.lock();
}

std::shared_ptr<Component> Component::getParent() const {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  return m_Parent.lock();
}

std::shared_ptr<Processing> Component::getProcessing() const {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  return m_Processing;
}

std::shared_ptr<Worker> Component::processingWorker() const {
  const std::shared_ptr<Processing> processing = getProcessing();
  return processing ? processing->getWorker() : nullptr;
}

void Component::sendMessage(const messages::Message_base& message) {
  std::shared_ptr<Entity> owner;
  bool topLevel;
  {
    // Both links are read under one lock and the sends run after it, so a handler may call
    // getOwner() or keepConnection() without blocking on itself.
    std::lock_guard<std::mutex> lock(m_LinkLock);
    owner = m_Owner.lock();
    topLevel = m_Parent.expired();
  }
  if (!owner) return;
  m_Dispatcher.send(message);
  if (topLevel) owner->getDispatcher().send(message);
}

void Component::sendToProcessing(const messages::Message_base& message) {
  if (std::shared_ptr<Processing> processing = getProcessing()) processing->send(message);
}

void Component::keepConnection(const boost::signals2::connection& connection) {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  m_Connections.push_back(connection);
}

boost::signals2::connection Component::keep(const boost::signals2::connection& connection) {
  keepConnection(connection);
  return connection;
}

boost::signals2::connection Component::refuseConnect(const char* operation) const {
  GRELK_WARN("Component::" << operation << " without an owner or a Processing; nothing connected");
  return {};
}

void Component::disconnectAll() {
  std::list<boost::signals2::connection> cut;
  {
    std::lock_guard<std::mutex> lock(m_LinkLock);
    cut.swap(m_Connections);
  }
  for (auto& connection : cut) connection.disconnect();
}

void Component::initAll() {
  // Runs first so that sub-components added by init() are met by the walk below.
  init();
  std::shared_ptr<Entity> owner = getOwner();
  for (const auto& child : m_SubComponents) {
    child->setEntity(owner);
    child->initAll();
  }
}

void Component::startAll() {
  start();
  runStartHooks();
  for (const auto& child : m_SubComponents) child->startAll();
}

// The owner link goes last, because stop() may still need getOwner(); the lock is taken only after
// stop(), since it is not recursive. Sub-components stop before their parent.
void Component::shutdown() {
  disconnectAll();
  m_Dispatcher.clear();
  for (const auto& child : m_SubComponents) child->shutdown();
  stop();
  std::lock_guard<std::mutex> lock(m_LinkLock);
  m_Owner.reset();
}

// The flag is set before onActivate() and cleared after onDeactivate(), so isActive() is true
// inside both. The lock is held throughout, so neither hook may call activate() or deactivate() on
// its own component.
void Component::activate() {
  std::lock_guard<std::mutex> lock(m_ActivationLock);
  if (m_Active.load()) return;
  m_Active.store(true);
  onActivate();
  for (const auto& child : m_SubComponents) child->activate();
}

void Component::deactivate() {
  std::lock_guard<std::mutex> lock(m_ActivationLock);
  if (!m_Active.load()) return;
  onDeactivate();
  for (const auto& child : m_SubComponents) child->deactivate();
  m_Active.store(false);
}

void Component::setDisabled(bool disabled) {
  m_Disabled.store(disabled);
  m_Dispatcher.setDisabled(disabled);
  for (const auto& child : m_SubComponents) child->setDisabled(disabled);
}

void Component::runStartHooks() { callAllCallbacks(m_StartHooks); }

void Component::runLateStartHooks() { callAllCallbacks(m_LateStartHooks); }

}  // namespace framework::component
