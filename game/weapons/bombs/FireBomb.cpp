/*
 * Assembles a box-shaped item in the init hook and arms it in the start hook. The handler for
 * health reports is connected in the first and the health component added in the second, so that
 * component cannot report before someone listens. The first report makes the blast and takes the
 * bomb out of the world.
 */
#include "game/weapons/bombs/FireBomb.h"

#include "framework/NodeComponent.h"
#include "framework/components/Health.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemParts.h"
#include "game/items/ItemTypes.h"
#include "game/items/ReminderComponent.h"
#include "game/items/SelectionHook.h"
#include "game/weapons/bombs/BombLooks.h"
#include "game/weapons/explosions/Explosion.h"

namespace grelk {

namespace FireBomb_cpp {
// Handed to the base class as scale and body size; the node and the box made in the init hook use
// their own sizes below.
const framework::Vector4d kUnit(1.0, 1.0, 1.0, 0.0);
const framework::Vector4d kNodeScale(0.2, 0.2, 0.2, 0.0);
const framework::Vector4d kBoxSize(0.4, 0.4, 0.4, 0.0);
constexpr double kMass = 50.0;
constexpr double kSelectionSize = 0.4;
constexpr double kHealth = 10000.0;
}  // namespace FireBomb_cpp

FireBomb::FireBomb(const framework::Vector4d& position)
    : InventoryEntity(position, ITEM_FIRE_BOMB, bomblooks::modelFireBomb(), FireBomb_cpp::kUnit, FireBomb_cpp::kUnit,
                      nullptr) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

FireBomb::~FireBomb() = default;

void FireBomb::onInit() {
  m_Node = itemparts::addNode(*this, FireBomb_cpp::kNodeScale, getModel());
  itemparts::addBoxBody(*this, FireBomb_cpp::kBoxSize, FireBomb_cpp::kMass);
  addSelectable(*this, FireBomb_cpp::kSelectionSize);
  itemparts::addPickable(*this);
  // The message is built once, with the bomb itself in it, and the reminder component sends it
  // from then on.
  addComponent(createReminderComponent(getSelf(), kReminderInterval,
                                       framework::messages::ItemAvailableMessage(getSelf())));
  setSceneType(FIRE_BOMB);
  connect<framework::messages::HealthReportMessage>(
      [this](const framework::messages::HealthReportMessage& m) { explode(m); });
}

void FireBomb::onStart() {
  if (m_Node) m_Node->setShadowMode(0, 2);
  // Has to follow the init hook, which adds the body this message is for.
  sendMessage(framework::messages::DeactivateBodyMessage());
  addComponent(std::make_shared<framework::component::Health>(getSelf(), false, false, FireBomb_cpp::kHealth,
                                                              FireBomb_cpp::kHealth));
}

// The value in the report is not read, so a loss of 1 out of 10000 sets the bomb off as surely as
// a report of 0. The blast has a fixed radius, unlike the dirt bomb's, which follows its scale.
void FireBomb::explode(const framework::messages::HealthReportMessage&) {
  // Its own blast's ghost sphere touches it again before the removal is
  // done: only the first report makes an explosion.
  if (!m_Death.claim()) return;
  sendMessage(framework::messages::DeactivateBodyMessage());
  addBlastAt(*this, kExplosionRadius, explosionTypeExplosionRed());
  removeFromProcessing();
}

std::shared_ptr<framework::Entity> createFireBomb(const framework::Vector4d& position) {
  return std::make_shared<FireBomb>(position);
}

}  // namespace grelk
