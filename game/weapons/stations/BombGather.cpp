#include "game/weapons/stations/BombGather.h"

#include <list>

#include "framework/components/ConnectWeakly.h"
#include "framework/Component.h"
#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/physics/BodyCreation.h"
#include "framework/platform/Logging.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemTypes.h"
#include "game/items/SelectionHook.h"
#include "game/weapons/stations/Protection.h"

namespace grelk {

namespace BombGather_cpp {
const framework::Vector4d kScale(0.3, 0.3, 0.3, 0.0);
constexpr int kCollisionGroup = 1;
constexpr int kCollisionMask = 1;
// Two side walls along x (the left one heavy, so that the cage settles on
// it), a front and a back wall along z: an open box robots drop bombs into.
struct Wall {
  framework::Vector4d offset;
  framework::Vector4d size;
  double mass;
};
const Wall kWalls[] = {
    {{1.1, 0.0, 0.0, 0.0}, {0.05, 0.5, 1.4, 0.0}, 15.0},
    {{-1.1, 0.0, 0.0, 0.0}, {0.05, 0.5, 1.4, 0.0}, 100.0},
    {{0.0, 0.0, 0.8, 0.0}, {2.0, 0.5, 0.05, 0.0}, 15.0},
    {{0.0, 0.0, -0.8, 0.0}, {2.0, 0.5, 0.05, 0.0}, 15.0},
};
}  // namespace BombGather_cpp

BombGather::BombGather(const framework::Vector4d& position)
    : InventoryEntity(position, ITEM_BOMB_GATHER,
                      itemparts::modelOf(&ModelTable::modelChestGrelk, assets::meshChestGrelk), BombGather_cpp::kScale,
                      BombGather_cpp::kScale, nullptr) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

BombGather::~BombGather() = default;

void BombGather::onInit() {
  m_Node.set(itemparts::addNode(*this, BombGather_cpp::kScale, getModel()));
  buildCage();
  addSelectable(*this, kSelectionSize);
  // Held weakly: the bus outlives the station, and a request may be on its
  // way on another thread while the station is being removed.
  namespace c = framework::component;
  c::connectWeakly<framework::messages::RaiseProtectionMessage>(*this, &BombGather::createProtection);
  c::connectWeakly<framework::messages::DropProtectionMessage>(*this, &BombGather::removeProtection);
  c::connectWeaklyToProcessing<framework::messages::FindBombGatherMessage>(*this, &BombGather::handleGatherRequest);
  setSceneType(PLAIN_ITEM);
}

void BombGather::buildCage() {
  using namespace BombGather_cpp;
  // The walls sit at their offsets from the compound's centre; only the
  // compound joins the station.
  std::list<PhysicsComponentPtr> walls;
  for (const Wall& wall : kWalls) {
    if (PhysicsComponentPtr body = createBoxPhysics(wall.offset, wall.size, wall.mass, kCollisionGroup, kCollisionMask))
      walls.push_back(body);
  }
  const PhysicsComponentPtr cage = createCompoundPhysics(walls, getPosition());
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Cage = cage;
  }
  addComponent(cage);
}

void BombGather::onStart() {
  if (const NodePtr node = getNode()) node->setShadowMode(0, 2);
  itemparts::setFriction(*this, kFriction);
}

std::shared_ptr<framework::component::PhysicsComponent> BombGather::getCage() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Cage;
}

bool BombGather::isActive() const {
  const std::shared_ptr<framework::component::PhysicsComponent> cage = getCage();
  return cage && cage->isActive();
}

std::shared_ptr<Protection> BombGather::getProtection() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Protection.lock();
}

std::shared_ptr<Protection> BombGather::takeProtection() {
  std::lock_guard<std::mutex> lock(m_Lock);
  std::shared_ptr<Protection> protection = m_Protection.lock();
  m_Protection.reset();
  return protection;
}

void BombGather::checkProtection() const {
  const std::shared_ptr<Protection> protection = getProtection();
  if (protection && protection->getComponents().empty()) {
    GRELK_DEBUG("Protection weak pointer med referanse uten componenter!");
  }
}

void BombGather::createProtection(const framework::messages::RaiseProtectionMessage&) {
  if (!isActive()) return;
  checkProtection();
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return;
  std::shared_ptr<Protection> raised;
  {
    // Checked and set under one lock: one protection at a time, however
    // many robots ask at once.
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_ShutDown || !m_Protection.expired()) return;
    raised = std::make_shared<Protection>(getPosition(), processing, getSelf());
    m_Protection = raised;
  }
  processing->addEntity(raised);
}

void BombGather::removeProtection(const framework::messages::DropProtectionMessage&) {
  if (const std::shared_ptr<Protection> protection = takeProtection()) protection->leave();
}

void BombGather::handleGatherRequest(const framework::messages::FindBombGatherMessage& message) {
  checkProtection();
  if (getProtection() || !isActive()) return;
  // A request that names no robot has nobody to answer.
  const std::shared_ptr<framework::Entity> asking = message.getEntity();
  if (!asking) return;
  asking->sendMessage(framework::messages::BombGatherAnswerMessage(getSelf()));
}

void BombGather::onShutdown() {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ShutDown = true;
  }
  removeProtection(framework::messages::DropProtectionMessage());
}

std::shared_ptr<framework::Entity> createBombGather(const framework::Vector4d& position) {
  return std::make_shared<BombGather>(position);
}

}  // namespace grelk
