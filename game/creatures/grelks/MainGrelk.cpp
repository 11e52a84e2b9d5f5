/*
 * Builds a creature entirely from stock components around one quarry, which is fetched once and
 * handed to attack, detection and following alike. The init hook makes the node, body and
 * components; the start hook then settles the body. After that the components do all the work, as
 * the class has no update or handlers.
 */
#include "game/creatures/grelks/MainGrelk.h"

#include "framework/components/AttackComponent.h"
#include "framework/components/DetectComponent.h"
#include "framework/components/FollowComponent.h"
#include "framework/components/Health.h"
#include "game/creatures/grelks/GrelkLooks.h"
#include "game/creatures/grelks/GrelkParts.h"
#include "game/entities/SceneType.h"
#include "game/items/CreatureQuarry.h"
#include "game/items/ItemParts.h"

namespace grelk {

namespace MainGrelk_cpp {
const framework::Vector4d kNodeScale(0.1, 0.1, 0.1, 0.0);
// The node starts beside the body and takes its place at the first
// position report.
const framework::Vector4d kNodeOffset(2.0, 1.0, 2.0, 0.0);
const framework::Vector4d kBoxSize(3.0, 2.0, 2.0, 0.0);
}  // namespace MainGrelk_cpp

MainGrelk::MainGrelk(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing)
    : framework::Entity(position, processing) {
  setSceneType(MAIN_GRELK);
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInitHook(); });
  getHooks().addStartHook([this] { onStartHook(); });
}

MainGrelk::~MainGrelk() = default;

// The components need the shared pointer from getSelf, which does not exist yet while the
// constructor runs, so they are made here.
void MainGrelk::onInitHook() {
  using namespace framework::component;
  using namespace MainGrelk_cpp;
  const std::shared_ptr<framework::Entity> self = getSelf();
  const std::shared_ptr<framework::Entity> quarry = creatureQuarry();
  // For a body at (10, 0, 10) the node begins at (12, 1, 12).
  m_Node = createModelNodeFor(self, getPosition() + kNodeOffset, kNodeScale, grelklooks::mainGrelkModel());
  itemparts::addBoxBody(*this, kBoxSize, kMass);
  addComponent(std::make_shared<Health>(self, false, true, kHealth, kHealth));
  addComponent(std::make_shared<AttackComponent>(self, quarry));
  addComponent(std::make_shared<DetectComponent>(self, quarry, kDetectRadius));
  addComponent(std::make_shared<FollowComponent>(self, quarry, kFollowDistance, kFollowSpeed));
  setSceneType(MAIN_GRELK);
}

// Relies on the init hook having run: m_Node is set there, and the friction and angular factor are
// meant for the body added there.
void MainGrelk::onStartHook() { grelkparts::settleBody(*this, m_Node, 2, kFriction); }

}  // namespace grelk
