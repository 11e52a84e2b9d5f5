/*
 * Runs a walking robot from set-up to destruction around one stored state. The init hook builds
 * the components and binds the handlers, and the start hook then acts on the state, so a loaded
 * state has to be stored before the start hook to show. Boards put in or taken out change the
 * state, the look and the bomb maker together. Health at zero or below leads to a blast, a
 * destroyed message that drops the board, and removal. Saving and loading touch only the size and
 * the state.
 */
#include "game/creatures/robots/RobotMoving.h"

#include <cmath>

#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/Health.h"
#include "framework/components/OldAgeComponent.h"
#include "framework/components/SavedValues.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/physics/BodyCreation.h"
#include "framework/platform/Logging.h"
#include "game/creatures/robots/BehaviorRobotMovingComponent.h"
#include "game/creatures/robots/RobotLooks.h"
#include "game/creatures/robots/RobotState.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/SelectionHook.h"
#include "game/items/production/RestResourcesComponent.h"
#include "game/creatures/activities/GiveExperienceComponent.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/items/ExplosionTypes.h"

namespace grelk {

namespace RobotMoving_cpp {

namespace fm = framework::messages;

const framework::Vector4d kNodeScale(0.2, 0.2, 0.2, 0.0);
const framework::Vector4d kBoxSize(1.5, 1.8, 0.5, 0.0);
const framework::Vector4d kBoardDropOffset(0.0, 1.0, 0.0, 0.0);
constexpr double kDefaultSize = 1.0;
// Shared by save and load: with a changed key, load no longer finds the values in records written
// before.
constexpr const char* kSizeKey = "Size";
constexpr const char* kStateKey = "RobotMovingState";

// The robot's handlers hold it weakly and run on the worker of the entity
// frames, where its hooks and its components' updates run too.
template <class M>
void connectBound(RobotMoving& robot, const std::shared_ptr<framework::Worker>& worker,
                  void (RobotMoving::*handler)(const M&)) {
  const auto weak = framework::component::weakHandler(robot, handler);
  if (worker) {
    robot.getDispatcher().connectOn<M>(worker, weak);
  } else {
    // Without a processing there is no worker to bind to, so the handler is connected with no
    // worker of its own.
    robot.getDispatcher().connect<M>(weak);
  }
}

// The bomb is held at a height that grows with the robot: size 1.0 gives an offset of 1.2 in y,
// size 2.0 gives 2.4. The offset is fixed when the maker is built, so a size stored later does not
// move it.
std::shared_ptr<MakeDirtBombsComponent> newBombMaker(const std::shared_ptr<framework::Entity>& robot, double size) {
  return std::make_shared<MakeDirtBombsComponent>(robot, framework::Vector4d(0.0, 1.2 * size, 0.0, 0.0),
                                                  RobotMoving::kGrowTime);
}

}  // namespace RobotMoving_cpp

// No shared pointer owns the robot while its constructor runs, and the components need one, so
// they are built in the init hook. Hostile is the starting state until load or a board stores
// another.
RobotMoving::RobotMoving(const framework::Vector4d& position, const double& size)
    : framework::Entity(position, nullptr), m_Size(size), m_State(ROBOT_HOSTILE) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

RobotMoving::~RobotMoving() = default;

void RobotMoving::onInit() {
  using namespace RobotMoving_cpp;
  const std::shared_ptr<framework::Entity> self = getSelf();
  addComponent(std::make_shared<framework::component::Health>(self, false, false, kHealth, kHealth));
  addComponent(std::make_shared<GiveExperienceComponent>(self, kExperience));
  addSelectable(*this, kSelectionSize);
  addComponent(std::make_shared<BehaviorRobotMovingComponent>(self));
  addComponent(std::make_shared<RestResourcesComponent>(self, RECIPE_ONLY_METAL));
  m_Node.set(itemparts::addNode(*this, kNodeScale, robotlooks::robotModel()));
  addComponent(createBoxPhysics(getPosition(), kBoxSize, kMass, 1, 1));
  // Only built here, not yet put on the robot: applyState does that at start, once it is known
  // whether the state is an active one.
  m_BombMaker = SwitchedComponent<MakeDirtBombsComponent>(newBombMaker(self, getSize()));
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  const std::shared_ptr<framework::Worker> worker = processing ? processing->getWorker() : nullptr;
  connectBound(*this, worker, &RobotMoving::handleFullHealthMessage);
  connectBound(*this, worker, &RobotMoving::takeOutCircuitBoard);
  connectBound(*this, worker, &RobotMoving::insertObject);
  connectBound(*this, worker, &RobotMoving::handleDestroyed);
  setSceneType(ROBOT_MOVING);
}

std::shared_ptr<framework::Model> RobotMoving::getModel() const { return robotlooks::robotModel(); }

void RobotMoving::onStart() {
  sendMessage(framework::messages::AngularFactorMessage(1.0, framework::Vector4d(0.0, 0.0, 0.0, 0.0)));
  sendMessage(framework::messages::FrictionMessage(kFriction, framework::Vector4d(0.0, 1.0, 0.0, 0.0)));
  if (const NodePtr node = getNode()) node->setShadowMode(0, 2);
  // The state is shown and acted on with or without a node: a robot made
  // without graphics still makes bombs and knows when it is switched off.
  applyState();
}

void RobotMoving::showLook(std::int32_t state) {
  const NodePtr node = getNode();
  if (!node) return;
  const robotlooks::StateLook look = robotlooks::lookOf(state);
  // Both layers change or neither does, so slot and lamp cannot show two different states.
  if (!look.slot || !look.lamp) return;
  node->setMaterial(look.slot, robotlooks::kSlotLayer);
  node->setMaterial(look.lamp, robotlooks::kLampLayer);
}

void RobotMoving::bombMakerOn() { m_BombMaker.attach(*this); }

// Brings a starting robot in line with its stored state. The inactive branch has no bomb maker to
// take off, because this runs from the start hook, before anything has attached one.
void RobotMoving::applyState() {
  const std::int32_t state = getState();
  if (!isActiveRobotState(state) && state != ROBOT_INACTIVE) return;
  showLook(state);
  if (state == ROBOT_INACTIVE) {
    sendMessage(framework::messages::RobotSwitchedOffMessage());
  } else {
    bombMakerOn();
  }
}

void RobotMoving::insertObject(const framework::messages::InsertCircuitBoardMessage& message) {
  const std::shared_ptr<InventoryEntity> board = std::dynamic_pointer_cast<InventoryEntity>(message.getEntity());
  if (!board) {
    GRELK_DEBUG("Feil object (not inventory) to insert into RobotMoving!");
    return;
  }
  // Decided before anything is changed: an inventory item that is neither the red nor the green
  // board stays in the world, and the robot keeps its state.
  const std::optional<std::int32_t> state = robotStateOfBoard(board->getItemType());
  if (!state) return;
  // Stored ahead of the switched-on message, so whoever reads getState while handling it finds the
  // new state.
  m_State.store(*state);
  showLook(*state);
  sendMessage(framework::messages::RobotSwitchedOnMessage());
  // Already on an active robot: a second one would make bombs twice over.
  bombMakerOn();
  board->removeFromProcessing();
}

// Moves the board from the robot to the toucher. Each check that can fail comes before switchOff,
// so a robot that cannot hand its board over stays as it was; an inactive one has no board and
// leaves at the first check.
void RobotMoving::takeOutCircuitBoard(const framework::messages::TouchedRobotMessage& message) {
  const std::optional<InventoryItemType> boardType = boardOfRobotState(getState());
  if (!boardType) return;
  const std::shared_ptr<framework::Entity> toucher = message.getEntity();
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  // Nobody to give the board to: the robot keeps it and stays on.
  if (!toucher || !processing) return;
  const std::shared_ptr<framework::Entity> board =
      InventoryFactory::createRegisteredItemEntity(*boardType, 0.0, toucher->getPosition());
  if (!board) {
    GRELK_WARN("No circuit board of type " << *boardType << " could be made; the robot keeps its own");
    return;
  }
  // The toucher hears of the board only once it has been added to the world. The callback holds
  // both by shared pointer, so they outlive the wait.
  processing->addEntityWithCallback(
      board, framework::Processing::AddedCallback([toucher, board](const std::shared_ptr<framework::Entity>&) {
        toucher->sendMessage(framework::messages::CollisionMessage(board));
      }),
      false);
  // Done at once instead of in the callback: a second touch arriving before the insertion finds
  // the robot inactive and gets no second board.
  switchOff();
}

void RobotMoving::switchOff() {
  m_State.store(ROBOT_INACTIVE);
  showLook(ROBOT_INACTIVE);
  m_BombMaker.detach(*this);
  sendMessage(framework::messages::RobotSwitchedOffMessage());
}

void RobotMoving::handleFullHealthMessage(const framework::messages::HealthReportMessage& message) {
  // Written as a negated comparison so that a value that is not a number also returns here: 0.0
  // and -5.0 end the robot, 0.1 and NaN do not.
  if (!(message.getValue() <= 0.0)) return;
  // Reports keep coming (several hits in one frame, damage from the physics
  // thread) until the removal is done: only the first one ends the robot.
  if (!m_Death.claim()) return;
  addBlastAt(*this, 2.0 * getSize(), explosionTypeExplosion1());
  // Sent before the removal, because dropCircuitBoard needs the robot's processing to put the
  // board into the world.
  sendMessage(framework::messages::DestroyedMessage());
  removeFromProcessing();
}

void RobotMoving::handleDestroyed(const framework::messages::DestroyedMessage&) {
  // The state tells whether there is a board to drop: a hostile robot leaves a red one, a friendly
  // one a green one. After a board was taken out the state is inactive, so it is not dropped a
  // second time.
  if (const std::optional<InventoryItemType> boardType = boardOfRobotState(getState())) dropCircuitBoard(*boardType);
}

void RobotMoving::dropCircuitBoard(InventoryItemType boardType) {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return;
  const std::shared_ptr<framework::Entity> board = InventoryFactory::createRegisteredItemEntity(
      boardType, 0.0, getPosition() + RobotMoving_cpp::kBoardDropOffset);
  if (!board) return;
  // Added to the board before it enters the world. This ageing applies only to boards left by a
  // destroyed robot; one handed to a toucher does not get it here.
  board->addComponent(std::make_shared<framework::component::OldAgeComponent>(board, kBoardOldAge, kBoardLifetime));
  processing->addEntity(board);
}

bool RobotMoving::save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  using namespace RobotMoving_cpp;
  if (!map) return false;
  map->setKey(prefix, kSizeKey, getSize());
  map->setKey(prefix, kStateKey, getState());
  return true;
}

bool RobotMoving::load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  using namespace RobotMoving_cpp;
  if (!map) return false;
  // A size the blast and the hold cannot work with (zero, below, not a
  // number) is refused with a warning; the constructed size stays.
  double size = getSize();
  // Guards the fallback itself: an unusable constructed size, such as 0.0 or NaN, becomes 1.0
  // before the saved value is tried.
  if (!std::isfinite(size) || size <= 0.0) size = kDefaultSize;
  framework::component::loadFiniteDoubleAbove(*map, prefix, kSizeKey, size, 0.0);
  m_Size.store(size);
  // The starting value is friendly, not the constructor's hostile, so a robot whose record yields
  // no state comes back friendly.
  std::int32_t state = ROBOT_FRIENDLY;
  framework::component::loadInt32(*map, prefix, kStateKey, state);
  if (state != ROBOT_FRIENDLY && state != ROBOT_INACTIVE && state != ROBOT_HOSTILE) {
    GRELK_WARN("Saved value " << framework::data::makeKey(prefix, kStateKey) << " is " << state
                              << ", no robot state; the robot comes back friendly");
    state = ROBOT_FRIENDLY;
  }
  // Only stores the number. Look and bomb maker follow when applyState runs at start; loading into
  // a robot already started would change neither.
  m_State.store(state);
  return true;
}

// Leaves the robot hostile at the default size; a caller restoring a saved one has to call load
// afterwards.
std::shared_ptr<framework::Entity> createRobotMoving(const framework::Vector4d& position) {
  return std::make_shared<RobotMoving>(position, RobotMoving_cpp::kDefaultSize);
}

}  // namespace grelk
