/*
 * Builds a robot from two boxes joined by a neck, with one model following each, and lets it turn
 * towards what it detects, throw corn and fall into metal pieces when destroyed. The init hook
 * adds the behaviour components and binds the handlers to the worker; the start hook then makes
 * nodes, bodies and neck, in that order, because each step uses what the one before stored. Nodes,
 * bodies and neck are shared through members behind m_LinkLock, which is held just to copy or
 * replace the pointers. The size drives all dimensions and has to be loaded before the init hook.
 */
#include "game/creatures/heads/RobotMovingHead.h"

#include "framework/Clock.h"
#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/AttackComponent.h"
#include "framework/components/DetectComponent.h"
#include "framework/components/Health.h"
#include "framework/components/SavedValues.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/physics/BodyCreation.h"
#include "framework/physics/BulletConstraint.h"
#include "framework/physics/BulletFactory.h"
#include "game/assets/AssetNames.h"
#include "game/creatures/heads/RobotHeadDimensions.h"
#include "game/entities/SceneType.h"
#include "game/items/BuildingPiece.h"
#include "game/items/CreatureQuarry.h"
#include "game/items/ItemParts.h"
#include "game/creatures/activities/GiveExperienceComponent.h"
#include "game/scene/NodeFactory.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/items/ExplosionTypes.h"
#include "game/weapons/throwing/ThrowCornComponent.h"

namespace grelk {

namespace fm = framework::messages;
using framework::Vector4d;

namespace RobotMovingHead_cpp {
constexpr const char* kSizeKey = "Size";
constexpr double kMass = 10.0;
constexpr int kGroup = 1;
constexpr int kMask = 1;
constexpr double kFriction = 5.0;
// The robot's own turn requests carry this flag; the extra subscription of
// the head body hears only them.
constexpr std::uint32_t kOwnTurnFlag = 0x20;
constexpr int kShadowFilter = 0;
constexpr int kShadowMode = 2;
}  // namespace RobotMovingHead_cpp

RobotMovingHead::RobotMovingHead(const Vector4d& position, const double& size)
    : framework::Entity(position, nullptr), m_Size(size) {
  // Zero, negative, infinite and not-a-number sizes are replaced here, so the boxes and scales
  // built later are never empty or inverted.
  if (!isUsableRobotHeadSize(size)) {
    GRELK_WARN("Robot head: size " << size << " is not a finite number above zero; 1 is used");
    m_Size.store(1.0);
  }
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInitHook(); });
  getHooks().addStartHook([this] { onStartHook(); });
}

RobotMovingHead::~RobotMovingHead() = default;

// The handler is stored in the entity's own dispatcher, so a strong pointer in it would keep the
// entity alive through itself. With the weak one, a message that arrives after the entity is gone
// is dropped.
template <class M>
void RobotMovingHead::connectOnWorker(void (RobotMovingHead::*handler)(const M&)) {
  std::weak_ptr<RobotMovingHead> weak = std::static_pointer_cast<RobotMovingHead>(getSelf());
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  getDispatcher().connectOn<M>(processing ? processing->getWorker() : nullptr, [weak, handler](const M& message) {
    if (const auto self = weak.lock()) ((*self).*handler)(message);
  });
}

void RobotMovingHead::onInitHook() {
  using namespace framework::component;
  const std::shared_ptr<framework::Entity> self = getSelf();
  const std::shared_ptr<framework::Entity> player = creatureQuarry();
  const RobotHeadDimensions d = robotHeadDimensions(getSize());
  addComponent(std::make_shared<Health>(self, false, false, kHealth, kHealth));
  // The attack and detect components are kept in members so that addWatchers can later remove
  // exactly these two.
  m_Attack = std::make_shared<AttackComponent>(self, player);
  addComponent(m_Attack);
  // The muzzle offset is computed from the size at this moment. A size loaded after this hook
  // would move the bodies but not the muzzle.
  addComponent(std::make_shared<ThrowCornComponent>(self, d.muzzleOffset));
  m_Detect = std::make_shared<DetectComponent>(self, player, kDetectRadius);
  addComponent(m_Detect);
  m_PlayerWatch.watch(player, framework::getElapsedSeconds());
  addComponent(std::make_shared<GiveExperienceComponent>(self, kExperience));
  connectOnWorker(&RobotMovingHead::handleFullHealthMessage);
  connectOnWorker(&RobotMovingHead::handleDetectedMessage);
  setSceneType(ROBOT_HEAD);
}

void RobotMovingHead::update() {
  const std::shared_ptr<framework::Entity> player = m_PlayerWatch.due(framework::getElapsedSeconds());
  // A null result means that there is no player to switch to now, and the present components stay.
  if (player) addWatchers(player);
}

// Replaces the attack and detect components as a pair, so both aim at the same player. The old
// ones go first; otherwise the robot would react to two targets at once. The watch is then
// restarted with the new player and the current time.
void RobotMovingHead::addWatchers(const std::shared_ptr<framework::Entity>& player) {
  using namespace framework::component;
  const std::shared_ptr<framework::Entity> self = getSelf();
  removeComponent(m_Attack);
  removeComponent(m_Detect);
  m_Attack = std::make_shared<AttackComponent>(self, player);
  m_Detect = std::make_shared<DetectComponent>(self, player, kDetectRadius);
  addComponent(m_Attack);
  addComponent(m_Detect);
  m_PlayerWatch.watch(player, framework::getElapsedSeconds());
}

void RobotMovingHead::onStartHook() {
  using namespace RobotMovingHead_cpp;
  createNodes();
  createBodies();
  createNeckConstraint();
  // Both pointers are copied under the lock and used after it, so no node is called while the lock
  // is held. They are null when there is no scene.
  std::shared_ptr<framework::component::NodeComponent> base, head;
  {
    std::lock_guard<std::mutex> lock(m_LinkLock);
    base = m_BaseNode;
    head = m_HeadNode;
  }
  if (base) base->setShadowMode(kShadowFilter, kShadowMode);
  if (head) head->setShadowMode(kShadowFilter, kShadowMode);
  // These two come last because they are meant for the body, which joins the entity in
  // createBodies.
  sendMessage(fm::AngularFactorMessage(1.0, Vector4d()));
  sendMessage(fm::FrictionMessage(kFriction, Vector4d(0.0, 1.0, 0.0, 0.0)));
}

void RobotMovingHead::createNodes() {
  const RobotHeadDimensions d = robotHeadDimensions(getSize());
  NodePtr base = createModelNode(getPosition(), d.modelScale,
                                 itemparts::modelOf(&ModelTable::modelRobotBody, assets::meshRobot1Body));
  // The head's node is given an offset, not a world position, because it becomes a child of the
  // base node. At size 1 it sits 2 units above the base, wherever that stands.
  NodePtr head = createModelNode(d.headNodeOffset, d.modelScale,
                                 itemparts::modelOf(&ModelTable::modelRobotHead, assets::meshRobot1Head));
  {
    std::lock_guard<std::mutex> lock(m_LinkLock);
    m_BaseNode = base;
    m_HeadNode = head;
  }
  if (!base) return;  // no scene (a headless run): nothing to show
  // The head is attached before the base joins the entity, so the two models join together.
  base->addSubComponent(head);
  addComponent(base);
}

void RobotMovingHead::createBodies() {
  using namespace RobotMovingHead_cpp;
  const RobotHeadDimensions d = robotHeadDimensions(getSize());
  const Vector4d at = getPosition();
  PhysicsComponentPtr base = createBoxPhysics(at, d.baseBox, kMass, kGroup, kMask);
  // A body takes a world position, so the offset is added here, unlike for the head's node. With
  // size 2 and the robot at y = 10 the head body starts at y = 15.
  PhysicsComponentPtr head = createBoxPhysics(
      Vector4d(at.x + d.headBodyOffset.x, at.y + d.headBodyOffset.y, at.z + d.headBodyOffset.z, 0.0), d.headBox, kMass,
      kGroup, kMask);
  // If either body fails, neither is stored. The getters then keep returning null,
  // createNeckConstraint does nothing, and the robot goes on without bodies.
  if (!base || !head) {
    GRELK_ERROR("Robot head: its bodies could not be made");
    return;
  }
  std::shared_ptr<framework::component::NodeComponent> headNode;
  {
    std::lock_guard<std::mutex> lock(m_LinkLock);
    m_BaseBody = base;
    m_HeadBody = head;
    headNode = m_HeadNode;
  }
  // The head body's reports stay on its own dispatcher (it is a
  // sub-component): carry them to the head's model.
  if (headNode) {
    // The callbacks hold the node weakly, so the body does not keep the model alive and reports
    // after the node is gone are ignored.
    std::weak_ptr<framework::component::NodeComponent> weakNode = headNode;
    head->getDispatcher().connect<fm::PositionMessage>([weakNode](const fm::PositionMessage& m) {
      if (const auto node = weakNode.lock()) node->handlePositionMessage(m);
    });
    head->getDispatcher().connect<fm::OrientationMessage>([weakNode](const fm::OrientationMessage& m) {
      if (const auto node = weakNode.lock()) node->handleRotationMessage(m);
    });
  }
  base->setEntity(getSelf());
  std::weak_ptr<framework::component::PhysicsComponent> weakHead = head;
  // Turn requests sent to the entity reach the base body, and this passes the robot's own ones on
  // to the head. Flags of 0x21 give 0x20 in the test and go through; flags of 0x01 give 0 and stop
  // here. The head is held weakly because it is also the base's sub-component.
  base->connect<fm::RotateToMessage>([weakHead](const fm::RotateToMessage& m) {
    if ((m.getFlags() & kOwnTurnFlag) == 0) return;
    if (const auto body = weakHead.lock()) body->handleRotateToMessage(m);
  });
  base->addSubComponent(head);
  // Both bodies join activated: here an inactive body follows its entity's
  // position reports, which would pull the head into the base.
  addComponent(base);
}

// The joint point lies above the base box. At size 1 the box reaches 0.85 above its centre and the
// point is at 1.5, so a head box centred there has its underside at 1.0, clear of the base.
// Changing one of these ratios alone can make the two boxes overlap.
void RobotMovingHead::createNeckConstraint() {
  const RobotHeadDimensions d = robotHeadDimensions(getSize());
  PhysicsComponentPtr base = getBaseBody();
  PhysicsComponentPtr head = getHeadBody();
  if (!base || !head) return;
  std::shared_ptr<framework::bullet::BulletConstraint> neck =
      framework::bullet::createConeTwistConstraint(d.neckFrameInBase, base, Vector4d(), head);
  if (!neck) return;
  {
    std::lock_guard<std::mutex> lock(m_LinkLock);
    // The handle is kept because onShutdown needs the same constraint to ask for its removal.
    m_Neck = neck;
  }
  sendToProcessing(fm::AddConstraintMessage(neck));
}

// Turns towards where the detected entity is now, not where it is heading; each new detection
// sends a fresh target. The flag has to be set before sending, or the head's subscription in
// createBodies would ignore the request and only the base could react.
void RobotMovingHead::handleDetectedMessage(const fm::DetectedMessage& message) {
  const std::shared_ptr<framework::Entity> detected = message.getDetected();
  if (!detected) return;
  fm::RotateToMessage turn(detected->getPosition(), true);
  turn.setFlags(RobotMovingHead_cpp::kOwnTurnFlag);
  sendMessage(turn);
}

void RobotMovingHead::handleFullHealthMessage(const fm::HealthReportMessage& message) {
  if (message.getValue() > 0.0) return;
  // Several killing hits can report before the removal takes effect.
  if (!m_Death.claim()) return;
  explode();
}

// The explosion and the pieces are added to the processing, not to the robot, so they remain after
// it has left. The offsets do not grow with the size: the long piece appears 1 unit along x from
// the robot at size 1 and at size 2 alike, though its box doubles.
void RobotMovingHead::explode() {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return;
  const RobotHeadDimensions d = robotHeadDimensions(getSize());
  const Vector4d at = getPosition();
  processing->addEntity(std::make_shared<Explosion>(at, processing, Vector4d(), d.explosionRadius,
                                                    explosionTypeExplosion1(), true, kBlastDurationMs));
  for (const RobotHeadPiece& piece : d.pieces) {
    processing->addEntity(std::make_shared<BuildingPiece>(at + piece.offset, piece.itemType, d.modelScale, piece.box,
                                                          piece.mass, processing,
                                                          itemparts::modelOf(piece.model, *piece.meshFile)));
  }
  // Leaving comes last, once everything that needs the robot's position and size has been made.
  removeFromProcessing();
}

void RobotMovingHead::onShutdown() {
  // The neck is moved out under the lock and its message sent after it. The move leaves m_Neck
  // null, so a second shutdown would send no further request.
  std::shared_ptr<framework::bullet::BulletConstraint> neck;
  {
    std::lock_guard<std::mutex> lock(m_LinkLock);
    m_BaseNode.reset();
    m_HeadNode.reset();
    m_BaseBody.reset();
    m_HeadBody.reset();
    neck = std::move(m_Neck);
  }
  // The bodies have asked to leave the world already; the physics side
  // drops the neck with them and takes this late request for a neck it no
  // longer holds as a no-op. The message keeps the handle alive till then.
  if (neck) sendToProcessing(fm::RemoveConstraintMessage(neck));
}

bool RobotMovingHead::save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  if (!map) return false;
  // Through a whole value: the variant's templated assignment of a double
  // trips a false uninitialised-use warning in GCC 12.
  map->set(framework::data::makeKey(prefix, RobotMovingHead_cpp::kSizeKey), framework::data::DataValue(getSize()));
  return true;
}

// Only stores the number; nothing already built is resized. The bound is exclusive, as in the
// constructor, and a refused value leaves the size as it was.
bool RobotMovingHead::load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  if (!map) return true;
  double size = getSize();
  if (framework::component::loadFiniteDoubleAbove(*map, prefix, RobotMovingHead_cpp::kSizeKey, size, 0.0)) {
    m_Size.store(size);
  }
  return true;
}

// The caller gets its own share of the body, which stays valid even if onShutdown drops the member
// meanwhile. The result is null before the start hook has made the bodies and after shutdown, so
// it has to be checked.
std::shared_ptr<framework::component::PhysicsComponent> RobotMovingHead::getBaseBody() const {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  return m_BaseBody;
}

std::shared_ptr<framework::component::PhysicsComponent> RobotMovingHead::getHeadBody() const {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  return m_HeadBody;
}

std::shared_ptr<framework::bullet::BulletConstraint> RobotMovingHead::getNeck() const {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  return m_Neck;
}

// Starts at size 1; a head made from a record gets its saved size through load.
std::shared_ptr<framework::Entity> createRobotMovingHead(const Vector4d& position) {
  return std::make_shared<RobotMovingHead>(position, 1.0);
}

}  // namespace grelk
