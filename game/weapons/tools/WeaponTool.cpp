/*
 * Turns the messages that reach a hand tool into shots, terrain edits, removed entities and body
 * changes, with the kind's scene type choosing the branch. The constructor only registers an init
 * hook; onInit builds the node and then connects the handlers, so no message is answered before it
 * has run. Bomb gun shots and drill edits pass through claimUse, which keeps one last use time for
 * the tool. Terrain edits are handed to the holder, while corn is added to the world by the tool
 * itself. Placing and storing take turns on one body that is made at the first let-go and kept
 * from then on.
 */
#include "game/weapons/tools/WeaponTool.h"

#include "framework/Clock.h"
#include "framework/Gamestate.h"
#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/PlayerIsOwnerComponent.h"
#include "framework/components/SoundComponent.h"
#include "framework/components/Timing.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/physics/BodyCreation.h"
#include "framework/rendering/Material.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemAssetHandles.h"
#include "game/items/ItemParts.h"
#include "game/items/PlayerAimPoint.h"
#include "game/items/SelectionHook.h"
#include "game/items/plants/Corn.h"
#include "game/world/ChunkIsland.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/weapons/tools/CornMaterial.h"
#include "game/weapons/tools/ToolHolder.h"
#include "game/weapons/tools/ToolKinds.h"

namespace grelk {

namespace WeaponTool_cpp {

namespace fm = framework::messages;

const framework::Vector4d kUnit(1.0, 1.0, 1.0, 0.0);
const framework::Vector4d kZero;

constexpr double kCornSpeed = 13.0;
constexpr double kBlueCornSize = 0.1;
constexpr double kBlueCornAhead = 2.0;
constexpr double kGunCornSize = 0.01;
constexpr double kGunCornAhead = 1.0;
// How far one blue eye shot asks for the tool to be moved back along the view.
constexpr double kRecoil = 0.001;
constexpr double kSelectableSize = 1.0;
// Terrain on this island is never dug.
constexpr int kUndiggableIsland = 5;
// These three only go into the sound messages; they do not limit how often a tool acts.
constexpr int kShotSoundMs = 50;
constexpr int kDrillSoundMs = 150;
constexpr int kCutSoundMs = 200;
constexpr int kDrillFirstFrame = 0;
constexpr int kDrillLastFrame = 20;
constexpr int kDrillAnimationSpeed = 150;
// A tool's handlers hold it weakly: a message that arrives as it goes finds
// nobody instead of freed memory. They are bound to the worker of the
// entity frames, on the tool's own dispatcher or the Processing's bus.
template <class M>
auto weakHandler(WeaponTool& tool, void (WeaponTool::*handler)(const M&)) {
  // The unchecked cast is enough because the argument is already a WeaponTool.
  std::weak_ptr<WeaponTool> weak = std::static_pointer_cast<WeaponTool>(tool.getSelf());
  return [weak, handler](const M& message) {
    // The locked pointer keeps the tool alive until the handler returns, even if its last other
    // owner lets go meanwhile.
    if (const auto self = weak.lock()) ((*self).*handler)(message);
  };
}
template <class M>
void connectOwn(WeaponTool& tool, const std::shared_ptr<framework::Worker>& worker,
                void (WeaponTool::*handler)(const M&)) {
  tool.getDispatcher().connectOn<M>(worker, weakHandler(tool, handler));
}
template <class M>
void connectToBus(WeaponTool& tool, framework::Processing& processing, void (WeaponTool::*handler)(const M&)) {
  // The bus belongs to the processing, not to the tool, so the connection is handed to the tool to
  // keep.
  tool.keepConnection(processing.getDispatcher().connectOn<M>(processing.getWorker(), weakHandler(tool, handler)));
}

}  // namespace WeaponTool_cpp

// The kind is held by reference, so it must outlive the tool.
WeaponTool::WeaponTool(const framework::Vector4d& position, const ToolKind& kind,
                       const std::shared_ptr<framework::Model>& model)
    : InventoryEntity(position, kind.itemType, model, WeaponTool_cpp::kUnit, WeaponTool_cpp::kUnit, nullptr),
      m_Kind(kind) {
  setSceneType(kind.sceneType);
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
}

WeaponTool::~WeaponTool() = default;

void WeaponTool::setHolder(std::weak_ptr<ToolHolder> holder) {
  std::lock_guard<std::mutex> lock(m_HolderLock);
  m_Holder = std::move(holder);
}

// The lock is released on return, so the holder's edits never run under it; the strong pointer
// keeps the holder alive while the caller uses it.
std::shared_ptr<ToolHolder> WeaponTool::getHolder() const {
  std::lock_guard<std::mutex> lock(m_HolderLock);
  return m_Holder.lock();
}

void WeaponTool::onInit() {
  using namespace WeaponTool_cpp;
  // Everything the handlers read is set before they are connected.
  m_LastUseTime = framework::getElapsedSeconds();
  // Other kinds keep 0, which onMouse never reads for them. As the last use time starts at init,
  // the first shot also has to wait more than 250 ms.
  if (m_Kind.sceneType == BOMB_GUN) m_FireInterval = kBombGunIntervalMs;
  m_Node = itemparts::addNode(*this, m_Kind.heldScale, getModel());
  addComponent(std::make_shared<framework::component::SoundComponent>());
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  // Without a processing the tool's own handlers get a null worker and the mouse handler is not
  // connected at all.
  const std::shared_ptr<framework::Worker> worker = processing ? processing->getWorker() : nullptr;
  connectOwn<fm::ToolActionMessage>(*this, worker, &WeaponTool::onAction);
  connectOwn<fm::ToolSecondActionMessage>(*this, worker, &WeaponTool::onSecondaryAction);
  connectOwn<fm::ToolActionOnEntityMessage>(*this, worker, &WeaponTool::onEntityAction);
  connectOwn<fm::LetGoAtMessage>(*this, worker, &WeaponTool::onPlaced);
  connectOwn<TakenIntoInventoryMessage>(*this, worker, &WeaponTool::onStored);
  if (processing) connectToBus<fm::MouseMessage>(*this, *processing, &WeaponTool::onMouse);
  setSceneType(m_Kind.sceneType);
}

// With 100 ms inclusive, an elapsed 100 passes and 99 does not; with 250 ms exclusive, 250 is
// refused and 251 passes. A refused call leaves the last use time alone, so repeated early
// attempts do not push the next success further away.
bool WeaponTool::claimUse(std::int32_t minimumMs, bool inclusive) {
  const double now = framework::getElapsedSeconds();
  const std::int32_t elapsed = framework::component::wholeMillisecondsBetween(m_LastUseTime, now);
  if (inclusive ? elapsed < minimumMs : elapsed <= minimumMs) return false;
  m_LastUseTime = now;
  return true;
}

void WeaponTool::sound(const std::string& name, std::int32_t minimumIntervalMs, const framework::Vector4d& source) {
  using WeaponTool_cpp::kZero;
  sendMessage(framework::messages::SoundMessage(name, minimumIntervalMs, source, kZero, kZero));
}

void WeaponTool::playDrillAnimation() {
  using namespace WeaponTool_cpp;
  if (m_Node) m_Node->playAnimation(kDrillFirstFrame, kDrillLastFrame, kDrillAnimationSpeed);
}

void WeaponTool::onAction(const framework::messages::ToolActionMessage&) {
  using namespace WeaponTool_cpp;
  switch (m_Kind.sceneType) {
    // No interval applies here: each action message shoots. The corn's start is taken from the
    // tool's position before the recoil message goes out.
    case WEAPON_BLUE_EYE: {
      const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
      if (!player) return;
      const framework::Vector4d view = playerViewDirection(*player);
      shootCorn(kBlueCornAhead, kBlueCornSize, BOMB_BLUE, true);
      sound(assets::soundBlueEye, kShotSoundMs, getPosition());
      recoil(view);
      return;
    }
    // The cannon makes no projectile itself; the player gets the launch request, with the cannon's
    // position as its starting data.
    case CANNON: {
      const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
      if (!player) return;
      player->sendMessage(LaunchItemMessage(ITEM_DIRT_BOMB, getPosition(), 60.0));
      return;
    }
    // Only the show: the drill's terrain edits come from the second action and from the action on
    // an entity.
    case DRILL:
      playDrillAnimation();
      sound(assets::soundDrill, kDrillSoundMs, kZero);
      return;
    default:
      return;
  }
}

void WeaponTool::onSecondaryAction(const framework::messages::ToolSecondActionMessage&) {
  if (m_Kind.sceneType != DRILL) return;
  const std::shared_ptr<ToolHolder> holder = getHolder();
  if (!holder) return;
  // The holder is checked first, so a drill nobody holds does not use up its interval.
  if (claimUse(kDrillIntervalMs, true)) holder->editTerrainAtAimPoint();
}

void WeaponTool::onEntityAction(const framework::messages::ToolActionOnEntityMessage& message) {
  using namespace WeaponTool_cpp;
  const std::shared_ptr<framework::Entity> target = message.getEntity();
  if (!target) return;
  if (m_Kind.sceneType == AXE) {
    destroyTarget(target, assets::soundWoodCut);
    return;
  }
  if (m_Kind.sceneType != DRILL) return;
  // Played before the interval is checked, so the drill moves even when the edit itself is
  // refused.
  playDrillAnimation();
  if (target->getSceneType() == GRID) {
    drillChunk(target);
  } else {
    destroyTarget(target, assets::soundDigMetal);
  }
}

// No interval limits this path. The caller's shared pointer keeps the target alive through its own
// removal.
void WeaponTool::destroyTarget(const std::shared_ptr<framework::Entity>& target, const std::string& soundName) {
  using namespace WeaponTool_cpp;
  sound(soundName, kCutSoundMs, kZero);
  // Its components react first: rest resources become items, an inventory
  // drops its contents.
  target->sendMessage(fm::DestroyedMessage());
  target->removeFromProcessing();
}

void WeaponTool::drillChunk(const std::shared_ptr<framework::Entity>& chunk) {
  const std::shared_ptr<ToolHolder> holder = getHolder();
  // The interval is claimed before the chunk and its island are looked at, so a hit on undiggable
  // ground also starts a new 100 ms wait.
  if (!holder || !claimUse(kDrillIntervalMs, true)) return;
  const auto cubes = std::dynamic_pointer_cast<GridChunkMarchingCubes>(chunk);
  if (!cubes) return;
  const std::shared_ptr<ChunkIsland> island = cubes->getIsland();
  // A chunk without an island is left alone too.
  if (!island || island->getIslandNumber() == WeaponTool_cpp::kUndiggableIsland) return;
  holder->editTerrainAtHitPoint();
}

void WeaponTool::shootCorn(double ahead, double size, unsigned sceneType, bool blue) {
  using namespace WeaponTool_cpp;
  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!player || !processing) return;
  const framework::Vector4d view = playerViewDirection(*player);
  auto corn = std::make_shared<Corn>(getPosition() + view * ahead, processing, kCornSpeed, view, cornMaterial(blue),
                                     size, static_cast<int>(sceneType));
  // Attached before the corn is added, so the corn never enters the world without its owner mark.
  corn->addComponent(std::make_shared<framework::component::PlayerIsOwnerComponent>(corn));
  addEntity(corn);
}

// Asks for a place slightly behind the current one: with view (0, 0, 1), z drops by 0.001.
void WeaponTool::recoil(const framework::Vector4d& viewDirection) {
  sendMessage(framework::messages::PlaceBodyMessage(1.0, getPosition() - viewDirection * WeaponTool_cpp::kRecoil));
}

void WeaponTool::onPlaced(const framework::messages::LetGoAtMessage& message) {
  using namespace WeaponTool_cpp;
  if (m_Node) m_Node->setScale(m_Kind.placedScale);
  if (!m_Body) {
    m_Body = createBoxPhysics(getPosition(), m_Kind.bodySize, m_Kind.bodyMass, 1, 1);
    // The body joins the tool before the place message is sent; sent earlier, the message would
    // find no body to move.
    addComponent(m_Body);
    sendMessage(fm::PlaceBodyMessage(1.0, message.getVector()));
  } else {
    sendMessage(fm::ReleasedMessage());
  }
  addSelectable(*this, kSelectableSize);
}

// The body is deactivated but stays in m_Body, so the next let-go releases it instead of making a
// second one. A tool stored before it was ever placed has no body and sends nothing.
void WeaponTool::onStored(const TakenIntoInventoryMessage&) {
  if (m_Node) m_Node->setScale(m_Kind.heldScale);
  removeSelectables();
  if (m_Body) sendMessage(framework::messages::DeactivateBodyMessage());
}

// No pointer to the highlight is kept, so it is found by its type among the components.
void WeaponTool::removeSelectables() {
  for (const ComponentPtr& component : getComponents()) {
    if (dynamic_cast<ViewRaySelectable*>(component.get())) removeComponent(component);
  }
}

void WeaponTool::onMouse(const framework::messages::MouseMessage& message) {
  using namespace WeaponTool_cpp;
  // Every kind hears the bus, so this test must come before claimUse; otherwise a click would use
  // up the drill's interval.
  if (m_Kind.sceneType != BOMB_GUN || !message.isLeft()) return;
  if (!claimUse(m_FireInterval, false)) return;
  shootCorn(kGunCornAhead, kGunCornSize, CORN, false);
  sound(assets::soundProjectileShoot, kShotSoundMs, getPosition());
}

}  // namespace grelk
