/*
 * Nearly every binding is a row in one of two constant tables: movement keys, which act on press
 * and on release, and keys that act on release alone. A key-up is looked up among the movement
 * keys first, then compared with Escape, then searched in the release table, and the first match
 * ends the search. The player is fetched from the game state for each event. Player actions go
 * straight to its dispatcher, slot choices through the worker, and menu commands through the
 * receiver.
 */
#include "game/input/EventReceiverKeyBindings.h"

#include <cstdint>
#include <iterator>

#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/PostedSend.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "framework/platform/Logging.h"
#include "game/input/DisplaySwitches.h"
#include "game/input/EventReceiver.h"

namespace grelk {

namespace msg = framework::messages;

namespace {

using PlayerPtr = std::shared_ptr<framework::Entity>;

// Backward is slower than the other directions; left Shift slows every
// movement while it is held.
constexpr double kFullInput = 1.0;
constexpr double kBackwardInput = 0.8;
// A factor of its own, sent apart from the direction inputs, so pressing or releasing left Shift
// changes the pace without any direction being sent again.
constexpr double kSlowSpeedFactor = 0.25;
constexpr double kNormalSpeedFactor = 1.0;
// The friction a released movement key leaves on the player's body, so the
// player comes to rest instead of sliding on.
constexpr double kStopFriction = 5.0;

// The window types the keys open (indices into the menus' list of windows).
constexpr std::int32_t kStartMenu = 0;
constexpr std::int32_t kInGameWindow = 2;
constexpr std::int32_t kExperienceMenu = 8;
constexpr std::int32_t kCraftingMenu = 9;
constexpr std::int32_t kInventoryMenu = 13;

// ---------------------------------------------------------------- movement

enum class MoveRelease {
  Stop,             // the input 0.0, then the stopping friction
  StopFlying,       // the input 0.0, flying on fuel ends, then the friction
  SpeedFactorBack,  // the normal speed factor, nothing else
};

// One row says everything about a movement key, so handleKeyDown, handleKeyUp and cancelKey need
// no case for a particular key.
struct MoveKey {
  int key;
  // A plain function pointer hides the message type, so rows that send different messages fit in
  // one table.
  void (*send)(framework::Entity& player, double value);
  // False for a key that only stops a movement (T).
  bool actsOnPress;
  // Not read when actsOnPress is false, which is why the row for T holds 0.0.
  double pressValue;
  MoveRelease release;
};

// M must be constructible from a single double; that number is a direction's input or, for left
// Shift, the speed factor.
template <class M>
void sendMoveInput(framework::Entity& player, double value) {
  player.sendMessage(M(value));
}

// Each key has one row, so the order of rows does not matter. A key added here is taken before the
// release table is searched, so a row for the same key there would no longer be reached.
const MoveKey kMoveKeys[] = {
    {irr::KEY_UP, &sendMoveInput<msg::MoveForwardMessage>, true, kFullInput, MoveRelease::Stop},
    {irr::KEY_KEY_W, &sendMoveInput<msg::MoveForwardMessage>, true, kFullInput, MoveRelease::Stop},
    // T stops a forward movement but starts none.
    {irr::KEY_KEY_T, &sendMoveInput<msg::MoveForwardMessage>, false, 0.0, MoveRelease::Stop},
    {irr::KEY_DOWN, &sendMoveInput<msg::MoveBackwardMessage>, true, kBackwardInput, MoveRelease::Stop},
    {irr::KEY_KEY_S, &sendMoveInput<msg::MoveBackwardMessage>, true, kBackwardInput, MoveRelease::Stop},
    {irr::KEY_LEFT, &sendMoveInput<msg::MoveLeftMessage>, true, kFullInput, MoveRelease::Stop},
    {irr::KEY_KEY_A, &sendMoveInput<msg::MoveLeftMessage>, true, kFullInput, MoveRelease::Stop},
    {irr::KEY_RIGHT, &sendMoveInput<msg::MoveRightMessage>, true, kFullInput, MoveRelease::Stop},
    {irr::KEY_KEY_D, &sendMoveInput<msg::MoveRightMessage>, true, kFullInput, MoveRelease::Stop},
    {irr::KEY_SPACE, &sendMoveInput<msg::MoveUpMessage>, true, kFullInput, MoveRelease::StopFlying},
    {irr::KEY_RSHIFT, &sendMoveInput<msg::MoveUpMessage>, true, kFullInput, MoveRelease::StopFlying},
    {irr::KEY_LCONTROL, &sendMoveInput<msg::MoveDownMessage>, true, kFullInput, MoveRelease::Stop},
    {irr::KEY_LSHIFT, &sendMoveInput<msg::MoveSpeedFactorMessage>, true, kSlowSpeedFactor,
     MoveRelease::SpeedFactorBack},
};

// The result points into the constant table and stays valid for the whole run; nullptr means the
// key moves nothing.
const MoveKey* findMoveKey(int code) {
  for (const MoveKey& move : kMoveKeys) {
    if (move.key == code) return &move;
  }
  return nullptr;
}

// Shared by handleKeyUp and cancelKey, so losing the focus stops the player just as letting go
// does. Releasing W sends forward 0.0, then friction 5.0; releasing Space sends up 0.0, ends
// flying on fuel, then sends the friction. Left Shift returns early because the player may still
// be walking: it sends 1.0 and no friction.
void releaseMoveKey(const MoveKey& move, framework::Entity& player) {
  if (move.release == MoveRelease::SpeedFactorBack) {
    move.send(player, kNormalSpeedFactor);
    return;
  }
  move.send(player, 0.0);
  if (move.release == MoveRelease::StopFlying) player.sendMessage(msg::FlyUsingFuelMessage(false));
  player.sendMessage(msg::FrictionMessage(kStopFriction, framework::Vector4d(0.0, 1.0, 0.0, 0.0)));
}

// ---------------------------------------------------------------- other keys

struct KeyContext {
  int code;
  // Refers to a local of handleKeyUp, so an action must not keep the context after it returns. It
  // can be null in rows whose needsPlayer is false.
  const PlayerPtr& player;
  // Null once the receiver is gone, so actions test it before use; handleKeyUp holds the owning
  // pointer while the action runs.
  EventReceiverClass* receiver;
  DisplaySwitches* display;
};

// Each action returns its debug log text, or nullptr for none.
using KeyAction = const char* (*)(const KeyContext& context);

// Both ends of the key range are inclusive, and a single key is written as both. Actions that
// dereference the player without a test rely on needsPlayer being true in their row, since
// handleKeyUp checks it before the call.
struct ReleaseKey {
  int firstKey;
  int lastKey;
  bool needsPlayer;
  KeyAction act;
};

void sendToGame(const KeyContext& context, const msg::Message_base& message) {
  if (context.receiver) context.receiver->sendToGame(message);
}

// The digit keys have the codes 48 to 57, so key 7 (55) gives 55 - 48 = 7. Key 0 would give slot 0
// by the same sum, hence its own case.
const char* selectSlot(const KeyContext& context) {
  // 1 to 9 select their slot; 0, at the end of the row, selects slot 10.
  const std::uint32_t slot = context.code == irr::KEY_KEY_0 ? 10u : static_cast<std::uint32_t>(context.code - 48);
  // The receiver lets go of its worker in stopWorker; from then on a digit selects nothing.
  const std::shared_ptr<framework::Worker> keys = context.receiver ? context.receiver->getKeysWorker() : nullptr;
  if (keys) framework::postSend(*keys, context.player, msg::SelectSlotMessage(slot));
  return nullptr;
}

const char* useItem(const KeyContext& context) {
  context.player->sendMessage(msg::UseItemMessage());
  return "KEY_E clicked";
}

const char* exploreKey(const KeyContext& context) {
  context.player->sendMessage(msg::ExploreKeyMessage());
  return "KEY_F clicked";
}

const char* throwHeld(const KeyContext& context) {
  context.player->sendMessage(msg::ThrowHeldMessage(1.0, framework::Vector4d(1.0, 0.0, 0.0, 0.0)));
  return "KEY_Q clicked";
}

const char* toggleThirdPerson(const KeyContext& context) {
  context.player->sendMessage(msg::ToggleThirdPersonMessage(0, 0, 0));
  return "KEY_F5 clicked";
}

const char* toggleExperienceMenu(const KeyContext& context) {
  sendToGame(context, gui::GuiMessage(gui::GuiData::kToggle, kExperienceMenu));
  return nullptr;
}

const char* toggleCraftingMenu(const KeyContext& context) {
  sendToGame(context, gui::GuiMessage(gui::GuiData::kToggle, kCraftingMenu));
  return "KEY_C clicked";
}

const char* toggleInventoryMenu(const KeyContext& context) {
  sendToGame(context, gui::GuiMessage(gui::GuiData::kToggle, kInventoryMenu));
  return "KEY_I clicked";
}

const char* toggleAlternateView(const KeyContext& context) {
  if (context.display) context.display->toggleAlternateView();
  return "KEY_M clicked";
}

const char* toggleDebugDisplay(const KeyContext& context) {
  // Control is looked up when F1 is released, not when it was pressed, so letting go of Control
  // first gives the debug text instead.
  if (context.receiver && context.receiver->isControlDown()) {
    Gamestate::get().togglePhysicsDebugDraw();
    return nullptr;
  }
  if (context.display) context.display->toggleDebugText();
  return "KEY_F1 clicked";
}

const char* toggleEffects(const KeyContext& context) {
  if (context.display) context.display->toggleEffects();
  return "KEY_F2 clicked";
}

const char* takeScreenshot(const KeyContext& context) {
  if (context.display) context.display->takeScreenshot();
  return "KEY_F12 clicked";
}

// Function keys that are bound to nothing yet still count as bound.
const char* nothing(const KeyContext&) { return nullptr; }

const ReleaseKey kReleaseKeys[] = {
    {irr::KEY_KEY_0, irr::KEY_KEY_9, true, &selectSlot},
    {irr::KEY_KEY_E, irr::KEY_KEY_E, true, &useItem},
    {irr::KEY_KEY_F, irr::KEY_KEY_F, true, &exploreKey},
    {irr::KEY_KEY_Q, irr::KEY_KEY_Q, true, &throwHeld},
    {irr::KEY_F5, irr::KEY_F5, true, &toggleThirdPerson},
    {irr::KEY_TAB, irr::KEY_TAB, true, &toggleExperienceMenu},
    {irr::KEY_KEY_C, irr::KEY_KEY_C, true, &toggleCraftingMenu},
    {irr::KEY_KEY_I, irr::KEY_KEY_I, true, &toggleInventoryMenu},
    {irr::KEY_KEY_M, irr::KEY_KEY_M, true, &toggleAlternateView},
    {irr::KEY_F1, irr::KEY_F1, false, &toggleDebugDisplay},
    {irr::KEY_F2, irr::KEY_F2, false, &toggleEffects},
    {irr::KEY_F11, irr::KEY_F12, false, &takeScreenshot},
    {irr::KEY_F3, irr::KEY_F4, false, &nothing},
    {irr::KEY_F6, irr::KEY_F10, false, &nothing},
};

const ReleaseKey* findReleaseKey(int code) {
  for (const ReleaseKey& release : kReleaseKeys) {
    if (code >= release.firstKey && code <= release.lastKey) return &release;
  }
  return nullptr;
}

}  // namespace

// The links are not checked here: an expired receiver, a null display or an empty isGameRunning is
// tested where it is used, and the keys that depend on it then do nothing.
EventReceiverKeyBindings::EventReceiverKeyBindings(Links links) : m_Links(std::move(links)) {}

bool EventReceiverKeyBindings::handleKeyDown(const irr::SEvent::SKeyInput& key) {
  const MoveKey* move = findMoveKey(static_cast<int>(key.Key));
  if (!move || !move->actsOnPress) return true;
  // Without a player the press is dropped and not remembered; a player that appears while the key
  // is down gets nothing from it.
  if (const PlayerPtr player = Gamestate::get().getPlayer()) move->send(*player, move->pressValue);
  return true;
}

bool EventReceiverKeyBindings::handleKeyUp(const irr::SEvent::SKeyInput& key) {
  const int code = static_cast<int>(key.Key);
  const PlayerPtr player = Gamestate::get().getPlayer();
  // Counts as handled even without a player, so a movement key never falls through to the tables
  // below.
  if (const MoveKey* move = findMoveKey(code)) {
    if (player) releaseMoveKey(*move, *player);
    return true;
  }
  const std::shared_ptr<EventReceiverClass> receiver = m_Links.receiver.lock();
  if (code == irr::KEY_ESCAPE) {
    if (receiver) escape(*receiver);
    return true;
  }
  const ReleaseKey* release = findReleaseKey(code);
  if (!release) return false;
  // Still true: the key is bound, only its action has nobody to act on.
  if (release->needsPlayer && !player) return true;
  const KeyContext context{code, player, receiver.get(), m_Links.display.get()};
  if (const char* logText = release->act(context)) GRELK_DEBUG(logText);
  return true;
}

// Keys that act on release are passed over on purpose. Running their action here would use an item
// or toggle a menu merely because the window lost the focus while E or Tab was down.
void EventReceiverKeyBindings::cancelKey(const irr::SEvent::SKeyInput& key) {
  const MoveKey* move = findMoveKey(static_cast<int>(key.Key));
  if (!move) return;
  if (const PlayerPtr player = Gamestate::get().getPlayer()) releaseMoveKey(*move, *player);
}

// Mouse look stands for being in play: on before the key means leaving, off means returning. The
// flag is flipped before any message goes out, so whoever handles one already reads the new state.
void EventReceiverKeyBindings::escape(EventReceiverClass& receiver) {
  const bool mouseLook = !receiver.isMouseLook();
  receiver.setMouseLook(mouseLook);
  if (!mouseLook) {
    // Play is left for the start menu.
    receiver.sendToGame(gui::GuiMessage(gui::GuiData::kShow, kStartMenu));
    receiver.sendToGame(msg::LeavePlayMessage());
    return;
  }
  // Back to play only when there is a game to go back to.
  if (!m_Links.isGameRunning || !m_Links.isGameRunning()) return;
  // Reached only when isGameRunning is set and returns true. As on the way out, the window is
  // named first and the change of play follows.
  receiver.sendToGame(gui::GuiMessage(gui::GuiData::kShow, kInGameWindow));
  receiver.sendToGame(msg::ResumePlayMessage());
}

}  // namespace grelk
