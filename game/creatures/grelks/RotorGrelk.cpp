/*
 * Assembles the entity from components and leaves most of its behaviour to them. The constructor
 * only registers two hooks: the init hook adds node, body, health, attack, detection and bomb
 * throwing, then the start hook settles the body through the node kept in m_Node. Health reports
 * come back to a handler on the worker, which ends in one explosion. The mass is read when the
 * body is made, so a loaded mass shapes the body only if load runs before the init hook.
 */
#include "game/creatures/grelks/RotorGrelk.h"

#include "framework/components/AttackComponent.h"
#include "framework/components/DetectComponent.h"
#include "framework/components/Health.h"
#include "framework/components/SavedValues.h"
#include "framework/data/DataMap.h"
#include "game/creatures/grelks/GrelkLooks.h"
#include "game/creatures/grelks/GrelkParts.h"
#include "game/entities/SceneType.h"
#include "game/items/CreatureQuarry.h"
#include "game/items/ItemParts.h"
#include "game/weapons/throwing/ThrowFireBombsComponent.h"

namespace grelk {

namespace RotorGrelk_cpp {
const framework::Vector4d kNodeScale(0.25, 0.25, 0.25, 0.0);
const framework::Vector4d kBoxSize(3.0, 2.0, 2.0, 0.0);
// Multiplied with the direction to the target: the bomb starts beside it.
const framework::Vector4d kLaunchSpread(2.0, 0.0, 2.0, 0.0);
const char* const kMassKey = "Mass";
}  // namespace RotorGrelk_cpp

RotorGrelk::RotorGrelk(const framework::Vector4d& position, const double& mass)
    : framework::Entity(position, nullptr), m_Mass(mass) {
  // Known by its kind from the start: savers and lookups may ask before it
  // is initialised.
  setSceneType(ROTOR_GRELK);
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInitHook(); });
  getHooks().addStartHook([this] { onStartHook(); });
}

RotorGrelk::~RotorGrelk() = default;

void RotorGrelk::onInitHook() {
  using namespace framework::component;
  using namespace RotorGrelk_cpp;
  // No shared pointer to the entity exists while its constructor runs, so the components that take
  // self are made here.
  const std::shared_ptr<framework::Entity> self = getSelf();
  const std::shared_ptr<framework::Entity> quarry = creatureQuarry();
  m_Node = itemparts::addNode(*this, kNodeScale, grelklooks::rotorGrelkModel());
  itemparts::addBoxBody(*this, kBoxSize, m_Mass.load());
  addComponent(std::make_shared<Health>(self, false, true, kHealth, kHealth));
  addComponent(std::make_shared<AttackComponent>(self, quarry));
  addComponent(std::make_shared<DetectComponent>(self, quarry, kDetectRadius));
  addComponent(std::make_shared<ThrowFireBombsComponent>(self, kLaunchSpread));
  grelkparts::connectOnWorker(*this, &RotorGrelk::handleFullHealthMessage);
  setSceneType(ROTOR_GRELK);
}

void RotorGrelk::onStartHook() { grelkparts::settleBody(*this, m_Node, 2, kFriction); }

void RotorGrelk::handleFullHealthMessage(const framework::messages::HealthReportMessage& message) {
  // Exactly 0 counts as destroyed. Further reports at 0 may follow, and m_Death lets one of them
  // through.
  if (message.getValue() > 0.0) return;
  grelkparts::explodeOnce(*this, m_Death, kExplosionRadius);
}

bool RotorGrelk::save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  if (!map) return false;
  map->setKey(prefix, RotorGrelk_cpp::kMassKey, m_Mass.load());
  return true;
}

bool RotorGrelk::load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  // Without a map there is nothing to take over, which counts as success here, while save reports
  // false.
  if (!map) return true;
  double mass = m_Mass.load();
  // The bound is inclusive because 0 is a valid mass, that of a grelk hanging at a house. On
  // refusal m_Mass is not touched.
  if (framework::component::loadFiniteDoubleAtLeast(*map, prefix, RotorGrelk_cpp::kMassKey, mass, 0.0))
    m_Mass.store(mass);
  return true;
}

std::shared_ptr<RotorGrelk> createRotorGrelk(const framework::Vector4d& position) {
  return std::make_shared<RotorGrelk>(position, RotorGrelk::kFreeMass);
}

}  // namespace grelk
