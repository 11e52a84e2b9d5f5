/*
 * Puts up a static building, surrounds it with hanging grelks at its first start and sets them
 * loose when its health runs out. Each grelk made goes to the processing and into a locked list;
 * the health handler later empties that list one grelk at a time, so no message is sent while the
 * lock is held. An atomic flag records that the grelks were made and is what save and load carry.
 * It is tested in the start hook, so a loaded value has to be in place before then.
 */
#include "game/creatures/grelks/RotorGrelkHouse.h"

#include "framework/Component.h"
#include "framework/components/FollowComponent.h"
#include "framework/components/Health.h"
#include "framework/components/RotateToComponent.h"
#include "framework/components/SavedValues.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "game/creatures/grelks/GrelkLooks.h"
#include "game/creatures/grelks/GrelkParts.h"
#include "game/creatures/grelks/RotorGrelk.h"
#include "game/entities/SceneType.h"
#include "game/items/CreatureQuarry.h"
#include "game/items/ItemParts.h"

namespace grelk {

namespace RotorGrelkHouse_cpp {
const framework::Vector4d kNodeScale(1.0, 1.0, 1.0, 0.0);
const char* const kCreatedKey = "CreatedRotorGrelks";
// Offsets from the house of its six grelks; y is above half the house's height.
struct Offset {
  double x, y, z;
};
const Offset kGrelkOffsets[] = {{8.0, 2.5, -0.4}, {5.0, 6.0, -5.0}, {0.2, 8.0, -0.6},
                                {-3.7, 10.5, -0.4}, {-6.7, 5.5, 3.0}, {-9.3, 3.3, -0.7}};
}  // namespace RotorGrelkHouse_cpp

RotorGrelkHouse::RotorGrelkHouse(const framework::Vector4d& position) : framework::Entity(position, nullptr) {
  setSceneType(ROTOR_GRELK_HOUSE);
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInitHook(); });
  getHooks().addStartHook([this] { onStartHook(); });
}

RotorGrelkHouse::~RotorGrelkHouse() = default;

// The offsets count from the roof, as half the height is added to y. A house at (100, 0, 50) has h
// = 7, so its first grelk hangs at (108, 9.5, 49.6) and its fourth, the highest, at y = 17.5.
std::vector<framework::Vector4d> RotorGrelkHouse::rotorGrelkPositions(const framework::Vector4d& housePosition) {
  const double h = kHeight * 0.5;
  std::vector<framework::Vector4d> positions;
  for (const auto& offset : RotorGrelkHouse_cpp::kGrelkOffsets) {
    positions.emplace_back(housePosition.x + offset.x, housePosition.y + h + offset.y, housePosition.z + offset.z,
                           housePosition.w);
  }
  return positions;
}

void RotorGrelkHouse::onInitHook() {
  using namespace RotorGrelkHouse_cpp;
  m_Node = itemparts::addNode(*this, kNodeScale, grelklooks::rotorGrelkHouseModel());
  // Mass 0 keeps the building static. Its box height and the h in rotorGrelkPositions both come
  // from kHeight, so the grelks stay above the roof if that changes.
  itemparts::addBoxBody(*this, framework::Vector4d(10.0, m_Height, 10.0, 0.0), 0.0);
  addComponent(std::make_shared<framework::component::Health>(getSelf(), false, true, kHealth, kFullHealth));
  grelkparts::connectOnWorker(*this, &RotorGrelkHouse::handleFullHealthMessage);
  setSceneType(ROTOR_GRELK_HOUSE);
}

void RotorGrelkHouse::onStartHook() {
  if (m_Node) m_Node->setShadowMode(0, 1);
  // A loaded true ends the hook here, after the shadow mode has been set, since the earlier grelks
  // have records of their own.
  if (m_RotorGrelksCreated.load()) return;
  for (const framework::Vector4d& position : rotorGrelkPositions(getPosition())) createRotorGrelk(position);
  m_RotorGrelksCreated.store(true);
}

// The list holds a strong pointer, so a grelk destroyed early stays in memory until the house
// releases its entry or goes itself. That is why releaseRotorGrelks has to check each one's state.
void RotorGrelkHouse::createRotorGrelk(const framework::Vector4d& position) {
  // Without mass its body is static: it hangs where it is made.
  auto rotorGrelk = std::make_shared<RotorGrelk>(position, 0.0);
  addEntity(rotorGrelk);
  {
    std::lock_guard<std::mutex> lock(m_ListLock);
    m_CreatedRotorGrelks.push_back(rotorGrelk);
  }
  rotorGrelk->addComponent(
      std::make_shared<framework::component::RotateToComponent>(rotorGrelk, creatureQuarry(), kRotateValue));
}

// Returns a copy, so the caller can walk it without the lock. It may still name grelks that have
// been destroyed, and it is empty once the house has released them.
std::vector<std::shared_ptr<RotorGrelk>> RotorGrelkHouse::getCreatedRotorGrelks() const {
  std::lock_guard<std::mutex> lock(m_ListLock);
  return m_CreatedRotorGrelks;
}

void RotorGrelkHouse::handleFullHealthMessage(const framework::messages::HealthReportMessage& message) {
  if (message.getValue() > 0.0) return;
  // A heal and another hit can bring the health to 0 twice: the grelks are
  // released and the house explodes once.
  if (!m_Death.claim()) return;
  releaseRotorGrelks();
  grelkparts::blastAndLeave(*this, kExplosionRadius);
}

// Takes the grelks in the order they were made. Null means the list is empty and ends the loop in
// releaseRotorGrelks; the lock is gone by the time the caller sends anything.
std::shared_ptr<RotorGrelk> RotorGrelkHouse::takeFirstRotorGrelk() {
  std::lock_guard<std::mutex> lock(m_ListLock);
  if (m_CreatedRotorGrelks.empty()) return nullptr;
  std::shared_ptr<RotorGrelk> first = m_CreatedRotorGrelks.front();
  m_CreatedRotorGrelks.erase(m_CreatedRotorGrelks.begin());
  return first;
}

void RotorGrelkHouse::releaseRotorGrelks() {
  namespace m = framework::messages;
  while (const std::shared_ptr<RotorGrelk> rotorGrelk = takeFirstRotorGrelk()) {
    // A grelk destroyed before its house has been shut down: its component
    // list is empty then, and it is only taken off the list.
    if (rotorGrelk->getStage() != framework::LifecycleHooks::Started || rotorGrelk->getComponents().empty())
      continue;
    // The mass goes first: until it arrives the body is static, and waking it would not make it
    // fall.
    rotorGrelk->sendMessage(m::MassMessage(kReleasedMass));
    rotorGrelk->sendMessage(m::ReleasedMessage());
    removeRotateToComponents(rotorGrelk);
    addFollowComponent(rotorGrelk);
  }
}

// Goes through the whole list by dynamic type, so more than one turning component would be removed
// as well.
void RotorGrelkHouse::removeRotateToComponents(const std::shared_ptr<RotorGrelk>& rotorGrelk) {
  for (const auto& component : rotorGrelk->getComponents()) {
    if (std::dynamic_pointer_cast<framework::component::RotateToComponent>(component))
      rotorGrelk->removeComponent(component);
  }
}

void RotorGrelkHouse::addFollowComponent(const std::shared_ptr<RotorGrelk>& rotorGrelk) {
  // A second call for the same grelk changes nothing, so it never gets two follow components from
  // here.
  if (rotorGrelk->getComponent<framework::component::FollowComponent>()) return;
  rotorGrelk->addComponent(std::make_shared<framework::component::FollowComponent>(
      rotorGrelk, creatureQuarry(), kFollowDistance, kFollowSpeed));
}

bool RotorGrelkHouse::save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  if (!map) return false;
  map->setKey(prefix, RotorGrelkHouse_cpp::kCreatedKey, m_RotorGrelksCreated.load());
  return true;
}

bool RotorGrelkHouse::load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  if (!map) return true;
  bool created = m_RotorGrelksCreated.load();
  // The local starts as the current flag and is stored only when a saved value was accepted.
  if (framework::component::loadBool(*map, prefix, RotorGrelkHouse_cpp::kCreatedKey, created))
    m_RotorGrelksCreated.store(created);
  return true;
}

std::shared_ptr<framework::Entity> spawnRotorGrelkHouse(const framework::Vector4d& position) {
  return std::make_shared<RotorGrelkHouse>(position);
}

}  // namespace grelk
