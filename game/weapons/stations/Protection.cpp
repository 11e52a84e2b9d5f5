#include "game/weapons/stations/Protection.h"

#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/Health.h"
#include "framework/physics/BodyCreation.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"

namespace grelk {

namespace Protection_cpp {
const framework::Vector4d kNodeScale(1.0, 1.0, 1.0, 0.0);
// Static: the sphere stands where it is put and is moved only with its station.
constexpr double kMass = 0.0;
constexpr int kCollisionGroup = 2;
constexpr int kCollisionMask = 2;
}  // namespace Protection_cpp

Protection::Protection(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
                       const std::shared_ptr<framework::Entity>& station)
    : framework::Entity(position, processing), m_Station(station) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

Protection::~Protection() = default;

std::shared_ptr<framework::component::PhysicsComponent> Protection::getPhysics() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Physics;
}

void Protection::onInit() {
  using namespace Protection_cpp;
  m_Node.set(itemparts::addNode(*this, kNodeScale,
                                itemparts::modelOf(&ModelTable::modelSphereMagic, assets::meshSphereMagic)));
  const PhysicsComponentPtr sphere = createSpherePhysics(kRadius, getPosition(), kMass, kCollisionGroup, kCollisionMask);
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Physics = sphere;
  }
  addComponent(sphere);
  addComponent(std::make_shared<framework::component::Health>(getSelf(), false, true, kHealth, kHealth));
  setSceneType(PROTECTION);
}

void Protection::onStart() {
  if (const std::shared_ptr<framework::Entity> station = m_Station.lock()) {
    // Held weakly: the station's reports may still come while this
    // protection is being removed.
    std::weak_ptr<framework::Entity> weakSelf = weak_from_this();
    keepConnection(station->connect<framework::messages::PositionMessage>(
        [weakSelf](const framework::messages::PositionMessage& message) {
          if (const std::shared_ptr<framework::Entity> self = weakSelf.lock())
            static_cast<Protection&>(*self).forwardPosition(message);
        }));
    // The station may have moved while this protection was being built
    // (before it listened): catch up with where it stands now.
    const framework::Vector4d stationAt = station->getPosition();
    if (!(stationAt == getPosition()))
      forwardPosition(framework::messages::PositionMessage(1.0, stationAt));
  }
  if (const NodePtr node = getNode()) node->removeShadow();
}

void Protection::forwardPosition(const framework::messages::PositionMessage& message) {
  sendMessage(framework::messages::PlaceBodyMessage(message.getFactor(), message.getVector()));
}

void Protection::update() {
  if (m_Station.expired()) leave();
}

void Protection::leave() {
  if (m_Leaving.exchange(true)) return;
  if (getProcessing()) removeFromProcessing();
}

}  // namespace grelk
