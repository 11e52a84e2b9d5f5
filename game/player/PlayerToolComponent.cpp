/*
 * Decides what the player's clicks, held button and explore key do from two things: the object
 * held and the entity aimed at. The held object is one weak pointer, set by the holding notice and
 * cleared by the release notices and by drops, so the handlers fetch it anew through getTool() and
 * must cope with null. Tool actions and the aim marker consult the same canToolActOn() table,
 * which keeps the marker in step with what a click would do. Nothing reacts until init() has
 * connected the handlers.
 */
#include "game/player/PlayerToolComponent.h"

#include <string>

#include "framework/Clock.h"
#include "framework/Gamestate.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/HoldComponent.h"
#include "framework/components/Timing.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "framework/platform/Logging.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryEntity.h"
#include "game/physics/CollisionRules.h"
#include "game/player/Player.h"
#include "game/weapons/tools/WeaponTool.h"

namespace grelk {

namespace PlayerToolComponent_cpp {

namespace fm = framework::messages;

// The inventory explore window's type in the GUI's commands.
constexpr std::int32_t kExploreWindow = 10;

// Goes by class, not scene type. The cast is made on a pointer, so an entity of another class
// gives null here instead of throwing.
bool isWeaponTool(const framework::Entity& entity) { return dynamic_cast<const WeaponTool*>(&entity) != nullptr; }

int sceneTypeOf(const framework::Entity& entity) { return static_cast<int>(entity.getSceneType()); }

bool opensExploration(int sceneType) { return sceneType == WOODEN_STOREHOUSE || sceneType == CATAPULT; }

// The owner when it is the player entity (a player being replaced is not
// yet the game state's), else the game state's player.
std::weak_ptr<framework::Entity> playerFor(const std::shared_ptr<framework::Entity>& owner) {
  if (dynamic_cast<const Player*>(owner.get())) return owner;
  std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  // Without a game player the owner is kept as it is; aimedEntity() then finds that it is no
  // Player and reports no aim.
  return player ? player : owner;
}

}  // namespace PlayerToolComponent_cpp

// The order of the arguments matters, and as both are plain ints the compiler won't catch a swap:
// (AXE, PALM) is true, while (PALM, AXE) falls to the outer default and is false. A pair that
// isn't listed is refused, so a new tool or target does nothing until it is added here, and this
// affects clicks, drill repeats and the aim marker alike.
bool canToolActOn(int toolSceneType, int targetSceneType) {
  switch (toolSceneType) {
    case AXE:
      switch (targetSceneType) {
        case WOODEN_STOREHOUSE:
        case PALM:
        case START_OBJECT:
        case OIL_REFINERY:
        case WOOD_LOG:
        case FENCE:
        case METAL_TREE:
          return true;
        default:
          return false;
      }
    case DRILL:
      switch (targetSceneType) {
        case GRID:
        case WOODEN_STOREHOUSE:
        case START_OBJECT:
        case OIL_REFINERY:
        case STONE_MINE:
        case CATAPULT:
        case METAL_TREE:
          return true;
        default:
          return false;
      }
    case CIRCUIT_BOARD:
      return targetSceneType == ROBOT_MOVING;
    default:
      return false;
  }
}

// The player is chosen once, here. If the game state's player changes later, this component goes
// on asking the one it was built with.
PlayerToolComponent::PlayerToolComponent(const std::shared_ptr<framework::Entity>& owner)
    : AI(owner), m_Player(PlayerToolComponent_cpp::playerFor(owner)) {}

void PlayerToolComponent::init() {
  using namespace PlayerToolComponent_cpp;
  using framework::component::connectWeakly;
  using framework::component::onProcessingWorker;
  // Before the first handler is connected: the handlers read it.
  m_LastRepeatTime = framework::getElapsedSeconds();
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) {
    owner->addComponent(std::make_shared<framework::component::HoldComponent>(owner));
  }
  connectWeakly(*this, &PlayerToolComponent::handleKeys163, onProcessingWorker);
  connectWeakly(*this, &PlayerToolComponent::handleKeys164, onProcessingWorker);
  connectWeakly(*this, &PlayerToolComponent::handleKeys167, onProcessingWorker);
  connectWeakly(*this, &PlayerToolComponent::handleObjectActionEntity61, onProcessingWorker);
  connectWeakly(*this, &PlayerToolComponent::handleEntity62, onProcessingWorker);
  connectWeakly(*this, &PlayerToolComponent::handleObjectActionVector63, onProcessingWorker);
  connectWeakly(*this, &PlayerToolComponent::handleObjectId1, onProcessingWorker);
  connectWeakly(*this, &PlayerToolComponent::handleEntityBool19, onProcessingWorker);
  connectWeakly(*this, &PlayerToolComponent::handleObjectAction67, onProcessingWorker);
  connectWeakly(*this, &PlayerToolComponent::handleObjectAction82, onProcessingWorker);
}

std::shared_ptr<framework::Entity> PlayerToolComponent::getTool() const { return m_Tool.lock(); }

// Null when the player is gone, when m_Player isn't a Player, or when nothing is aimed at. Callers
// treat the three alike, as no target.
std::shared_ptr<framework::Entity> PlayerToolComponent::aimedEntity() const {
  const std::shared_ptr<framework::Entity> player = m_Player.lock();
  const auto* asPlayer = dynamic_cast<const Player*>(player.get());
  return asPlayer ? asPlayer->getAimedEntity() : nullptr;
}

void PlayerToolComponent::showAimMarker() {
  m_AimMarkerShown = true;
  sendMessage(framework::messages::ShowAimMarkerMessage());
}

// The flag lets only the first hide after a show go out, so a view ray resting on an unsuitable
// target doesn't repeat the message. showAimMarker() has no such check and sends on each call.
void PlayerToolComponent::hideAimMarker() {
  if (!m_AimMarkerShown) return;
  m_AimMarkerShown = false;
  sendMessage(framework::messages::HideAimMarkerMessage());
}

void PlayerToolComponent::forgetTool() {
  m_Tool.reset();
  showAimMarker();
}

// An axe aimed at a palm sends the message that carries the palm; aimed at a catapult, or at
// nothing, it sends the plain one, so the swing still happens without a target.
void PlayerToolComponent::sendToolAction(const framework::Entity& tool,
                                         const std::shared_ptr<framework::Entity>& aimed) {
  using namespace PlayerToolComponent_cpp;
  if (aimed && canToolActOn(sceneTypeOf(tool), sceneTypeOf(*aimed))) {
    sendMessage(fm::ToolActionOnEntityMessage(aimed));
  } else {
    sendMessage(fm::ToolActionMessage());
  }
}

void PlayerToolComponent::handleKeys163(const framework::messages::LeftButtonDownMessage&) {
  using namespace PlayerToolComponent_cpp;
  if (const std::shared_ptr<framework::Entity> tool = getTool()) {
    // There is no return after this. The preview's onPlaced() ends the preview while the object is
    // still held, and the click then goes on to the drop below, which leaves the object in the
    // world.
    if (sceneTypeOf(*tool) == PLACEMENT_PREVIEW) tool->sendMessage(fm::PlacePreviewMessage());
    const std::shared_ptr<framework::Entity> aimed = aimedEntity();
    // Tested before the weapon check, so a board aimed at a walking robot goes into it whatever
    // class the board has. Aimed elsewhere, it is handled by the branches below.
    if (sceneTypeOf(*tool) == CIRCUIT_BOARD && aimed && canToolActOn(CIRCUIT_BOARD, sceneTypeOf(*aimed))) {
      aimed->sendMessage(fm::InsertCircuitBoardMessage(tool));
      // This empties m_Tool, but the local pointer keeps the board alive until the handler
      // returns.
      dropObject();
      sendMessage(fm::DeactivateAllToolsMessage(true, true));
      return;
    }
    if (isWeaponTool(*tool)) {
      sendToolAction(*tool, aimed);
      return;
    }
    // The drop comes first, so m_Tool no longer names this object when the refresh goes out.
    dropObject();
    sendMessage(RefreshToolMessage());
    return;
  }
  const std::shared_ptr<framework::Entity> aimed = aimedEntity();
  if (!aimed) return;
  const int aimedType = sceneTypeOf(*aimed);
  if (aimedType == BUDDY) {
    aimed->sendMessage(fm::CallBuddyMessage());
  } else if (opensExploration(aimedType)) {
    exploreInventoryOf(aimed);
  } else {
    // Goes to the player's own dispatcher with the aimed entity as content, unlike the buddy call
    // above, which goes to the aimed entity itself.
    sendMessage(fm::CollisionMessage(aimed));
  }
}

void PlayerToolComponent::handleKeys164(const framework::messages::RightButtonDownMessage&) {
  const std::shared_ptr<framework::Entity> tool = getTool();
  if (tool && PlayerToolComponent_cpp::isWeaponTool(*tool)) sendMessage(framework::messages::ToolSecondActionMessage());
}

void PlayerToolComponent::handleKeys167(const framework::messages::LeftButtonHeldMessage&) {
  using namespace PlayerToolComponent_cpp;
  const double now = framework::getElapsedSeconds();
  // With the last repeat at 2.000 s, a notice at 2.100 s stops here and one at 2.200 s passes and
  // becomes the new start. A plain click neither checks nor moves this time.
  if (!framework::component::moreThanMilliseconds(m_LastRepeatTime, now, kRepeatIntervalMs)) return;
  // Moved before the tool is looked at, so notices with an empty hand or an axe restart the
  // interval too, and a drill taken up meanwhile waits out the rest of it.
  m_LastRepeatTime = now;
  const std::shared_ptr<framework::Entity> tool = getTool();
  if (!tool || !isWeaponTool(*tool) || sceneTypeOf(*tool) != DRILL) return;
  sendToolAction(*tool, aimedEntity());
}

void PlayerToolComponent::handleObjectActionEntity61(const framework::messages::NowHoldingMessage& message) {
  const std::shared_ptr<framework::Entity> tool = message.getEntity();
  m_Tool = tool;
  // A notice without an entity has already cleared the tool above and leaves the marker as it was.
  if (!tool) return;
  const unsigned type = tool->getSceneType();
  if (type == CIRCUIT_BOARD || type == AXE || type == DRILL) showAimMarker();
}

void PlayerToolComponent::handleEntity62(const framework::messages::LetGoMessage&) { forgetTool(); }

void PlayerToolComponent::handleObjectActionVector63(const framework::messages::LetGoAtMessage&) { forgetTool(); }

void PlayerToolComponent::handleObjectId1(const framework::messages::ReleaseObjectIdMessage& message) {
  const std::shared_ptr<framework::Entity> tool = getTool();
  // Ids of entities other than the held one are ignored. PreviewComponent::onCancel() sends this
  // message too, which is how a cancelled preview leaves the hand.
  if (tool && tool->getKey() == message.getId()) forgetTool();
}

void PlayerToolComponent::handleEntityBool19(const framework::messages::AimedEntityMessage& message) {
  using namespace PlayerToolComponent_cpp;
  const std::shared_ptr<framework::Entity> hit = message.getEntity();
  const std::shared_ptr<framework::Entity> owner = getOwner();
  // A ray that hit nothing, or hit the owner itself, changes nothing: the marker keeps its last
  // state.
  if (!message.getFlag() || !hit || !owner || hit->getKey() == owner->getKey()) return;
  if (const std::shared_ptr<framework::Entity> tool = getTool()) {
    // A drill on a palm hides the marker, and on terrain shows it again. An ordinary held object
    // has no entry in the table, so it hides the marker over any target.
    if (!canToolActOn(sceneTypeOf(*tool), sceneTypeOf(*hit))) {
      hideAimMarker();
    } else if (isWeaponTool(*tool)) {
      showAimMarker();
    } else {
      hit->sendMessage(fm::ShowAimMarkerMessage());
    }
    return;
  }
  // With empty hands the hit entity itself is told, so it can show its own highlight; the player's
  // marker isn't touched.
  if (owner->getSceneType() == PLAYER && isSolidSceneType(sceneTypeOf(*hit))) {
    hit->sendMessage(fm::ShowAimMarkerMessage());
  }
}

void PlayerToolComponent::handleObjectAction67(const framework::messages::DropToolMessage&) {
  if (getTool()) dropObject();
}

void PlayerToolComponent::handleObjectAction82(const framework::messages::ExploreKeyMessage&) {
  const std::shared_ptr<framework::Entity> aimed = aimedEntity();
  if (aimed && PlayerToolComponent_cpp::opensExploration(PlayerToolComponent_cpp::sceneTypeOf(*aimed))) {
    exploreInventoryOf(aimed);
  }
}

void PlayerToolComponent::dropObject() {
  // This strong pointer keeps the object alive through the send below, so the comparison at the
  // end is made against a living entity.
  const std::shared_ptr<framework::Entity> tool = getTool();
  if (!tool) return;
  if (const auto* item = dynamic_cast<const InventoryEntity*>(tool.get())) {
    GRELK_DEBUG("Object dropped: " << item->getImageName());
  } else {
    GRELK_DEBUG("Object dropped: " << tool->getSceneType());
  }
  // The hold component answers at once with 62, which forgets the tool.
  sendMessage(framework::messages::DropHeldMessage());
  // Covers a drop that brings no answer; when one came, forgetTool() has already shown the marker.
  showAimMarker();
  // A tool taken inside that send (a 61 it caused) stays.
  if (m_Tool.lock() == tool) m_Tool.reset();
}

// Both inventories must exist, or neither message goes out and no window opens. The inventories
// are sent ahead of the window command. That command is a GuiMessage, so it also cancels a
// placement preview that is still open.
void PlayerToolComponent::exploreInventoryOf(const std::shared_ptr<framework::Entity>& entity) {
  const auto theirs = entity->getComponent<InventoryComponent>();
  const std::shared_ptr<framework::Entity> player = m_Player.lock();
  const auto ours = player ? player->getComponent<InventoryComponent>() : nullptr;
  if (!theirs || !ours) return;
  sendToProcessing(ExploreInventoryMessage(theirs->getInventoryData(), ours->getInventoryData()));
  sendToProcessing(gui::GuiMessage(0, PlayerToolComponent_cpp::kExploreWindow));
}

}  // namespace grelk
