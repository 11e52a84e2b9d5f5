#include "framework/Entity.h"

#include <algorithm>
#include <unordered_set>

#include "framework/platform/Logging.h"
#include "framework/Component.h"
#include "framework/Worker.h"

namespace framework {

namespace {
std::atomic<unsigned> s_NextKey{1};

constexpr double kOutOfWorldLogHeight = -1500.0;
constexpr double kOutOfWorldRemoveHeight = -1000.0;

// Calls f once for every component of the lists, in order, skipping one
// already seen (a component can sit in two lists for one frame).
template <class F>
void forEachOnce(std::unordered_set<const component::Component*>& seen,
                 const std::vector<Entity::ComponentPtr>& list, F f) {
  for (const auto& component : list) {
    if (component && seen.insert(component.get()).second) f(component);
  }
}
}  // namespace

Entity::Entity(const Position& position, const std::shared_ptr<Processing>& processing)
    : m_Key(s_NextKey.fetch_add(1)),
      m_Position(position),
      m_Rotation(math::GrelkQuaternion()),
      m_Processing(processing) {}

Entity::~Entity() = default;

bool Entity::save(const std::string&, std::shared_ptr<data::DataMap>&) { return false; }

bool Entity::load(const std::string&, std::shared_ptr<data::DataMap>&) { return false; }

std::shared_ptr<Processing> Entity::getProcessing() const {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  return m_Processing;
}

void Entity::setProcessing(const std::shared_ptr<Processing>& processing) {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  m_Processing = processing;
}

void Entity::setDisabled(bool disabled) {
  m_Disabled.store(disabled);
  m_Dispatcher.setDisabled(disabled);
  std::shared_lock<std::shared_mutex> lock(m_ComponentLock);
  for (const auto& component : m_Components) component->setDisabled(disabled);
}

void Entity::sendToProcessing(const messages::Message_base& message) {
  if (std::shared_ptr<Processing> processing = getProcessing()) processing->send(message);
}

void Entity::routeMessage(const messages::Message_base& message) {
  const std::uint32_t flags = message.getFlags();
  if (flags & messages::kRouteToEntity) sendMessage(message);
  if (flags & messages::kApplicationMessage) sendToProcessing(message);
}

void Entity::keepConnection(const boost::signals2::connection& connection) {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  m_Connections.push_back(connection);
}

void Entity::addComponent(const ComponentPtr& component) {
  if (!component) {
    GRELK_WARN("Added nullptr component to entity!!!!");
    return;
  }
  // Added back before its removal took effect: it is still up and
  // subscribed, so it simply stays. Bringing it up a second time would
  // subscribe it twice, and the queued removal would then cut both.
  cancelRemoval(component);
  if (holdsComponent(component)) return;
  if (!component->isReady()) m_Ready.store(false);
  const std::shared_ptr<Entity> self = getSelf();
  component->setEntity(self);
  {
    std::unique_lock<std::shared_mutex> lock(m_ComponentLock);
    if (!m_InitWalkDone) {
      m_Components.push_back(component);  // comes up with the entity
      return;
    }
  }
  // The entity is initialised: bring the component up now; it joins the
  // component list at the start of the next frame.
  lateStart(component, self);
  component->runLateStartHooks();
  std::unique_lock<std::shared_mutex> lock(m_LateLock);
  m_LateComponents.push_back(component);
  m_HasLateComponents.store(true, std::memory_order_release);
}

void Entity::lateStart(const ComponentPtr& component, const std::shared_ptr<Entity>& owner) {
  component->setEntity(owner);
  component->initAll();
  component->startAll();  // start, start hooks, sub-components' startAll
  if (component->getActivateWhenLate()) component->activate();
}

void Entity::removeComponent(const ComponentPtr& component) {
  if (!component) return;
  std::lock_guard<std::mutex> lock(m_RemovalLock);
  m_RemovalQueue.push_back(component);
  m_HasRemovals.store(true, std::memory_order_release);
}

bool Entity::cancelRemoval(const ComponentPtr& component) {
  std::lock_guard<std::mutex> lock(m_RemovalLock);
  const auto kept = std::remove(m_RemovalQueue.begin(), m_RemovalQueue.end(), component);
  const bool queued = kept != m_RemovalQueue.end();
  m_RemovalQueue.erase(kept, m_RemovalQueue.end());
  if (m_RemovalQueue.empty()) m_HasRemovals.store(false, std::memory_order_release);
  return queued;
}

bool Entity::holdsComponent(const ComponentPtr& component) const {
  {
    std::shared_lock<std::shared_mutex> lock(m_ComponentLock);
    if (std::find(m_Components.begin(), m_Components.end(), component) != m_Components.end()) return true;
  }
  std::shared_lock<std::shared_mutex> lock(m_LateLock);
  return std::find(m_LateComponents.begin(), m_LateComponents.end(), component) != m_LateComponents.end();
}

Entity::ComponentList Entity::getCurrentComponents() const {
  std::vector<ComponentPtr> leaving;
  {
    std::lock_guard<std::mutex> lock(m_RemovalLock);
    leaving = m_RemovalQueue;
  }
  ComponentList current = getComponents();
  {
    std::shared_lock<std::shared_mutex> lock(m_LateLock);
    current.insert(current.end(), m_LateComponents.begin(), m_LateComponents.end());
  }
  current.remove_if([&leaving](const ComponentPtr& component) {
    return std::find(leaving.begin(), leaving.end(), component) != leaving.end();
  });
  return current;
}

Entity::ComponentList Entity::getComponents() const {
  std::shared_lock<std::shared_mutex> lock(m_ComponentLock);
  return ComponentList(m_Components.begin(), m_Components.end());
}

void Entity::saveComponents(const std::string& prefix, std::shared_ptr<data::DataMap>& map) {
  for (const auto& component : getComponents()) component->save(prefix, map);
}

void Entity::loadComponents(const std::string& prefix, std::shared_ptr<data::DataMap>& map) {
  for (const auto& component : getComponents()) component->load(prefix, map);
}

void Entity::addAddedHook(const boost::function<void()>& hook) {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  m_AddedHooks.push_back(hook);
}

void Entity::runAddedHooks() {
  std::list<boost::function<void()>> hooks;
  {
    std::lock_guard<std::mutex> lock(m_LinkLock);
    hooks = m_AddedHooks;
  }
  callAllCallbacks(hooks);
}

void Entity::addEntity(const std::shared_ptr<Entity>& entity) {
  if (std::shared_ptr<Processing> processing = getProcessing()) processing->addEntity(entity);
}

void Entity::removeFromProcessing() {
  if (std::shared_ptr<Processing> processing = getProcessing()) processing->removeEntity(getSelf());
}

void Entity::init() {
  const std::shared_ptr<Entity> self = getSelf();
  m_Dispatcher.reopen();
  keepConnection(m_Dispatcher.connect<PositionMessage>(
      [self](const PositionMessage& message) { self->handlePositionMessage(message); }));
  keepConnection(m_Dispatcher.connect<OrientationMessage>(
      [self](const OrientationMessage& message) { self->handleOrientationMessage(message); }));
  m_Hooks.runInit();
  // Every component added before the walk ends (by the hooks above or by a
  // component's own init) comes up here; later ones take the late path.
  for (std::size_t i = 0;; ++i) {
    ComponentPtr component;
    {
      std::unique_lock<std::shared_mutex> lock(m_ComponentLock);
      if (i >= m_Components.size()) {
        m_InitWalkDone = true;
        break;
      }
      component = m_Components[i];
    }
    component->setEntity(self);
    component->initAll();
    component->activate();
  }
  m_Initialised.store(true);
}

void Entity::start() {
  m_Hooks.runStart();
  for (const auto& component : getComponents()) component->startAll();
}

void Entity::process() {
  if (m_Disabled.load(std::memory_order_relaxed)) return;
  const double height = m_Position.load().y;
  if (height < kOutOfWorldLogHeight) {
    GRELK_DEBUG("Out of world, object key: " << m_Key);
    return;
  }
  if (height < kOutOfWorldRemoveHeight) {
    removeFromProcessing();
    return;
  }
  if (m_HasLateComponents.load(std::memory_order_acquire)) mergeLateComponents();
  if (m_Initialised.load(std::memory_order_acquire)) {
    // Only this thread changes the list from here on, so the walk needs no
    // lock; additions and removals made by the updates wait in their queues.
    for (const auto& component : m_Components) component->updateIfEnabled();
  } else {
    // Listed before its initialisation (an immediate addition to a
    // Processing that is not initialised yet): other threads may still
    // append to the list.
    for (const auto& component : getComponents()) component->updateIfEnabled();
  }
  update();
  if (m_HasRemovals.load(std::memory_order_acquire)) processRemovals();
}

void Entity::mergeLateComponents() {
  std::vector<ComponentPtr> late;
  {
    std::unique_lock<std::shared_mutex> lock(m_LateLock);
    late.swap(m_LateComponents);
    m_HasLateComponents.store(false, std::memory_order_relaxed);
  }
  const std::shared_ptr<Entity> self = getSelf();
  for (const auto& component : late) {
    if (!component->getOwner()) lateStart(component, self);
  }
  std::unique_lock<std::shared_mutex> lock(m_ComponentLock);
  m_Components.insert(m_Components.end(), late.begin(), late.end());
}

void Entity::processRemovals() {
  std::vector<ComponentPtr> removals;
  {
    std::lock_guard<std::mutex> lock(m_RemovalLock);
    removals.swap(m_RemovalQueue);
    m_HasRemovals.store(false, std::memory_order_relaxed);
  }
  std::unordered_set<const component::Component*> removed;
  // The components' own clean-up runs outside the list locks, so a stop()
  // that looks at its entity's components does not wait for itself.
  forEachOnce(removed, removals, [](const ComponentPtr& component) {
    component->deactivate();
    component->shutdown();  // connections, dispatcher, sub-components, stop(), owner link
  });
  auto isRemoved = [&](const ComponentPtr& component) { return removed.count(component.get()) != 0; };
  {
    std::unique_lock<std::shared_mutex> lock(m_ComponentLock);
    m_Components.erase(std::remove_if(m_Components.begin(), m_Components.end(), isRemoved), m_Components.end());
  }
  std::unique_lock<std::shared_mutex> lock(m_LateLock);
  m_LateComponents.erase(std::remove_if(m_LateComponents.begin(), m_LateComponents.end(), isRemoved),
                         m_LateComponents.end());
}

void Entity::shutdown() {
  // A message another thread is still sending to this entity (a collision's
  // damage on the physics thread) must reach every handler it began with: a
  // killing blow heard by the health first would otherwise cut the handlers
  // after it (the experience it pays). So the subscriptions are cut only
  // once the sends in progress have ended; the last of them hands the rest
  // of the shutdown back to the entity's worker. Nothing waits for it.
  const std::shared_ptr<Entity> keepAlive = weak_from_this().lock();
  std::shared_ptr<Worker> worker;
  if (std::shared_ptr<Processing> processing = getProcessing()) worker = processing->getWorker();
  const bool now = m_Dispatcher.closeAfterSends([keepAlive, worker] {
    if (!keepAlive) return;
    if (worker && !worker->isCurrentThread() && worker->post([keepAlive] { keepAlive->finishShutdown(); })) return;
    keepAlive->finishShutdown();
  });
  if (now) finishShutdown();
}

void Entity::finishShutdown() {
  // The entity's own handlers may hold the last reference to it: keep it
  // alive until its shutdown is complete.
  const std::shared_ptr<Entity> keepAlive = weak_from_this().lock();
  std::list<boost::signals2::connection> connections;
  {
    std::lock_guard<std::mutex> lock(m_LinkLock);
    connections.swap(m_Connections);
  }
  for (auto& connection : connections) connection.disconnect();
  m_Dispatcher.clear();

  // The lists stay intact while the components stop (a stop may still look
  // up its siblings); each component is shut down once, outside the locks.
  std::vector<ComponentPtr> components;
  std::vector<ComponentPtr> late;
  std::vector<ComponentPtr> removals;
  {
    std::shared_lock<std::shared_mutex> lock(m_ComponentLock);
    components = m_Components;
  }
  {
    std::shared_lock<std::shared_mutex> lock(m_LateLock);
    late = m_LateComponents;
  }
  {
    std::lock_guard<std::mutex> lock(m_RemovalLock);
    removals = m_RemovalQueue;
  }
  std::unordered_set<const component::Component*> seen;
  auto shutDown = [](const ComponentPtr& component) { component->shutdown(); };
  forEachOnce(seen, components, shutDown);
  forEachOnce(seen, late, shutDown);
  forEachOnce(seen, removals, shutDown);
  {
    std::unique_lock<std::shared_mutex> lock(m_ComponentLock);
    m_Components.clear();
  }
  {
    std::unique_lock<std::shared_mutex> lock(m_LateLock);
    m_LateComponents.clear();
    m_HasLateComponents.store(false);
  }
  {
    std::lock_guard<std::mutex> lock(m_RemovalLock);
    m_RemovalQueue.clear();
    m_HasRemovals.store(false);
  }
  onShutdown();
}

void Entity::handlePositionMessage(const PositionMessage& message) { m_Position.store(message.getVector()); }

void Entity::handleOrientationMessage(const OrientationMessage& message) {
  Facing facing;
  facing.orientation = message.getVector();
  facing.direction = facing.orientation.rotateByEulerDegrees(Position(0.0, 0.0, 1.0, 0.0));
  m_Facing.store(facing);
}

}  // namespace framework
