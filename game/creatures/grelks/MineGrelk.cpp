/*
 * A mine that turns red and lurches when it detects something, and blows up when its health runs
 * out. Detection sets m_Triggered and the red look; the next update sends one lurch, clears the
 * flag and notes the time, and a long enough calm brings back its own look. The warning sound
 * keeps its own timer, apart from the lurches. Death goes through a latch, so it happens once.
 */
#include "game/creatures/grelks/MineGrelk.h"

#include "framework/Clock.h"
#include "framework/NodeComponent.h"
#include "framework/components/DetectComponent.h"
#include "framework/components/FollowComponent.h"
#include "framework/components/Health.h"
#include "framework/components/SoundComponent.h"
#include "framework/components/Timing.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "game/creatures/grelks/GrelkLooks.h"
#include "game/creatures/grelks/GrelkParts.h"
#include "game/entities/SceneType.h"
#include "game/items/CreatureQuarry.h"
#include "game/items/ItemParts.h"
#include "game/items/ItemTypes.h"
#include "game/items/production/RestResourcesComponent.h"
#include "game/creatures/activities/GiveExperienceComponent.h"
#include "game/player/Player.h"

namespace grelk {

namespace MineGrelk_cpp {
const framework::Vector4d kNodeScale(0.5, 0.5, 0.5, 0.0);
const framework::Vector4d kBoxSize(0.8, 0.3, 0.8, 0.0);
const char* const kWarningSound = "audio/danger.wav";

// The lurch: a walking move forward at 2, as if standing.
framework::messages::WalkMoveMessage lurch() {
  framework::messages::MoveInput input;
  input.forward = 1.0;
  input.speed = 1.0;
  return framework::messages::WalkMoveMessage(2.0, 2.0, 0.0, input, true, false);
}
}  // namespace MineGrelk_cpp

// Both timers start at creation, so the first warning also has to wait out a full interval.
// Members are initialised in the order they are declared, so m_LastWarningTime must be declared
// after m_LastLurchTime, which it copies.
MineGrelk::MineGrelk(const framework::Vector4d& position)
    : framework::Entity(position, nullptr),
      m_Model(grelklooks::mineGrelkModel()),
      m_LastLurchTime(framework::getElapsedSeconds()),
      m_LastWarningTime(m_LastLurchTime) {
  setSceneType(GRELK_MINE_BOMB);
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInitHook(); });
  getHooks().addStartHook([this] { onStartHook(); });
}

MineGrelk::~MineGrelk() = default;

void MineGrelk::onInitHook() {
  using namespace framework::component;
  using namespace MineGrelk_cpp;
  const std::shared_ptr<framework::Entity> self = getSelf();
  const std::shared_ptr<framework::Entity> quarry = creatureQuarry();
  // Both materials are fetched once and kept, so show can swap between them without making new
  // ones.
  m_OwnMaterial = grelklooks::mineOwnMaterial();
  m_RedMaterial = grelklooks::mineRedMaterial();
  m_Node = itemparts::addNode(*this, kNodeScale, m_Model);
  itemparts::addBoxBody(*this, kBoxSize, m_Mass);
  addComponent(std::make_shared<Health>(self, false, true, kHealth, kHealth));
  addComponent(std::make_shared<DetectComponent>(self, quarry, kDetectRadius));
  addComponent(std::make_shared<FollowComponent>(self, quarry, kFollowDistance, kFollowSpeed));
  addComponent(std::make_shared<SoundComponent>());
  addComponent(std::make_shared<GiveExperienceComponent>(self, kExperience));
  addComponent(std::make_shared<RestResourcesComponent>(self, ITEM_BOMB_GUN));
  // Subscribed in the hook because connectOnWorker needs the entity's shared pointer and its
  // Processing, and the constructor has neither.
  grelkparts::connectOnWorker(*this, &MineGrelk::handleFullHealthMessage);
  grelkparts::connectOnWorker(*this, &MineGrelk::handleDetectedMessage);
  setSceneType(GRELK_MINE_BOMB);
}

void MineGrelk::onStartHook() { grelkparts::settleBody(*this, m_Node, 2, kFriction); }

void MineGrelk::show(Look look) {
  // A repeated request is dropped, so m_LookChanges counts real changes alone. Without a node
  // m_Look stays as it was, matching what is shown.
  if (!m_Node || look == m_Look) return;
  m_Look = look;
  ++m_LookChanges;
  m_Node->setMaterial(look == Look::Red ? m_RedMaterial : m_OwnMaterial, kLookLayer);
}

void MineGrelk::handleDetectedMessage(const framework::messages::DetectedMessage& message) {
  // Anything detected sets this off, not just the player. Further detections before the next
  // update change nothing, so they add up to a single lurch.
  if (!m_Triggered && m_Node) {
    m_Triggered = true;
    show(Look::Red);
  }
  const double now = framework::getElapsedSeconds();
  // Limits the sound alone; the trigger above has already been set, so the mine lurches even when
  // no warning is due.
  if (!framework::component::moreThanMilliseconds(m_LastWarningTime, now, kWarningIntervalMs)) return;
  // Something else than the player uses the window up all the same.
  const std::shared_ptr<framework::Entity> detected = message.getDetected();
  if (detected && dynamic_cast<const Player*>(detected.get())) {
    sendMessage(framework::messages::SoundMessage(MineGrelk_cpp::kWarningSound, kWarningSoundIntervalMs, getPosition(),
                                                  detected->getPosition(), detected->getDirection()));
  }
  m_LastWarningTime = now;
}

void MineGrelk::update() {
  const double now = framework::getElapsedSeconds();
  if (m_Triggered) {
    sendMessage(MineGrelk_cpp::lurch());
    // Cleared after each lurch, so a new detection is needed for the next one. Continued
    // detections keep moving m_LastLurchTime forward, and the mine stays red.
    m_Triggered = false;
    m_LastLurchTime = now;
    return;
  }
  // Reached just in updates without a lurch. The comparison is strict, so exactly kCalmSeconds is
  // not yet enough; after that show is called on each update and returns at once when the look is
  // already its own.
  if (framework::component::wholeSecondsBetween(m_LastLurchTime, now) > kCalmSeconds) show(Look::Own);
}

void MineGrelk::handleFullHealthMessage(const framework::messages::HealthReportMessage& message) {
  // The health test comes first, so a report with health left does not use up the latch. Later
  // reports at zero fail the claim and leave.
  if (message.getValue() > 0.0 || !m_Death.claim()) return;
  // Its resources become items before it blows up.
  sendMessage(framework::messages::DestroyedMessage());
  grelkparts::blastAndLeave(*this, kExplosionRadius);
}

std::shared_ptr<framework::Entity> createMineGrelk(const framework::Vector4d& position) {
  return std::make_shared<MineGrelk>(position);
}

}  // namespace grelk
