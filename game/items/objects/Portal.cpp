/*
 * Links portals to one another and times how long the player stands in one. Each frame, update
 * makes sure there is a partner, then watches the player and matches the glow to the link.
 * Partners are found by a message that carries a reply function, which the other portals call with
 * themselves. The entry time and the arrival mark together decide when the player is sent on; the
 * link lock guards the player and partner references.
 */
#include "game/items/objects/Portal.h"

#include "framework/Clock.h"
#include "framework/Gamestate.h"
#include "framework/NodeComponent.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/PortalMessages.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemTypes.h"
#include "game/items/SelectionHook.h"
#include "game/items/objects/PortalLooks.h"

namespace grelk {

namespace Portal_cpp {

const framework::Vector4d kUnitScale(1.0, 1.0, 1.0, 0.0);
const framework::Vector4d kBodySize(1.0, 0.1, 1.0, 0.0);
constexpr double kSelectionSize = 0.5;
// The player counts as inside within this distance of the point one unit
// above the portal's floor.
constexpr double kInsideRadiusSquared = 1.0;

}  // namespace Portal_cpp

Portal::Portal(const framework::Vector4d& position)
    : InventoryEntity(position, ITEM_PORTAL, itemparts::modelOf(&ModelTable::modelPortal, assets::meshPortal),
                      Portal_cpp::kUnitScale, Portal_cpp::kUnitScale, nullptr) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { onInit(); });
  getHooks().addStartHook([this] { onStart(); });
}

void Portal::onInit() {
  m_Node.set(itemparts::addNode(*this, Portal_cpp::kUnitScale, getModel()));
  itemparts::addBoxBody(*this, Portal_cpp::kBodySize, 0.0);
  addSelectable(*this, Portal_cpp::kSelectionSize);
  setSceneType(PORTAL);
  const std::weak_ptr<Portal> weak = std::static_pointer_cast<Portal>(getSelf());
  // Every portal in the processing answers, the asking one included; onAnswer drops the portal's
  // own answer.
  keepConnection(connectToProcessing<FindPortalMessage>([weak](const FindPortalMessage& message) {
    if (auto self = weak.lock()) message.getReply()(self);
  }));
  // The message reaches all portals, not just the one arrived at. A paired portal that the player
  // is not inside clears its mark again in its next watchPlayer.
  keepConnection(connectToProcessing<TeleportedMessage>([weak](const TeleportedMessage&) {
    if (auto self = weak.lock()) self->m_JustTeleported.store(true);
  }));
}

void Portal::onStart() {
  if (const NodePtr node = getNode()) node->addShadow();
  // Called for its side effect: it stores the player early if there is one already.
  currentPlayer();
}

// The partner is not saved; a loaded portal has none and asks for one in update.
bool Portal::save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  map->setKey(prefix, "EnteredPortal", m_EnteredTime.load());
  map->setKey(prefix, "HasJustTeleported", m_JustTeleported.load());
  return true;
}

bool Portal::load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  double entered = 0.0;
  bool justTeleported = false;
  map->readOrDefault(prefix, "EnteredPortal", entered, 0.0);
  map->readOrDefault(prefix, "HasJustTeleported", justTeleported, false);
  m_EnteredTime.store(entered);
  m_JustTeleported.store(justTeleported);
  return true;
}

std::shared_ptr<Portal> Portal::getPartner() const {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  // Gives null once the partner is destroyed, which is what makes update look for a new one.
  return m_Partner.lock();
}

std::shared_ptr<framework::Entity> Portal::currentPlayer() {
  std::shared_ptr<framework::Entity> player = Gamestate::exists() ? Gamestate::get().getPlayer() : nullptr;
  std::lock_guard<std::mutex> lock(m_LinkLock);
  // The first player found is kept; later calls do not replace it.
  if (!m_Player && player) m_Player = player;
  return m_Player;
}

void Portal::update() {
  const std::shared_ptr<framework::Entity> player = currentPlayer();
  if (!getPartner()) {
    askForPartner();
    if (m_Glowing.load()) showGlow(false);
  }
  // Read again because askForPartner may just have found one. The shared pointer also keeps the
  // partner alive for the rest of this frame.
  const std::shared_ptr<Portal> partner = getPartner();
  if (!player || !partner) return;
  watchPlayer(player, partner);
  // Checking the flag first means the materials are set only when the state changes. Without a
  // player the method has already returned, so even a paired portal does not start to glow.
  if (!m_Glowing.load()) showGlow(true);
}

void Portal::askForPartner() {
  // The answers run during this send, on this thread: no worker.
  const std::weak_ptr<Portal> weak = std::static_pointer_cast<Portal>(getSelf());
  // m_LinkLock must not be held during this send, since onAnswer takes it before the send returns.
  sendToProcessing(FindPortalMessage(FindPortalMessage::Reply([weak](const std::shared_ptr<Portal>& answering) {
    if (auto self = weak.lock()) self->onAnswer(answering);
  })));
}

void Portal::onAnswer(const std::shared_ptr<Portal>& answering) {
  if (!answering || answering.get() == this) return;
  std::lock_guard<std::mutex> lock(m_LinkLock);
  // Each answer replaces the one before, so among three portals the last to answer wins. The link
  // goes one way: the answering portal picks its own partner in its own update.
  m_Partner = answering;
}

void Portal::watchPlayer(const std::shared_ptr<framework::Entity>& player, const std::shared_ptr<Portal>& partner) {
  const framework::Vector4d centre = getPosition() + framework::Vector4d(0.0, 1.0, 0.0, 0.0);
  const framework::Vector4d at = player->getPosition();
  const double dx = centre[0] - at[0], dy = centre[1] - at[1], dz = centre[2] - at[2];
  // With the portal at (0, 0, 0) the centre is (0, 1, 0). A player at (0.6, 1.5, 0) gives 0.36 +
  // 0.25 = 0.61 and is inside; exactly 1 counts as outside. Stepping out clears both the arrival
  // mark and the timer.
  if (dx * dx + dy * dy + dz * dz >= Portal_cpp::kInsideRadiusSquared) {
    m_JustTeleported.store(false);
    m_EnteredTime.store(0.0);
    return;
  }
  const double now = framework::getElapsedSeconds();
  // An entry time of 0 means the player is not being timed. Entering at 10.0 sends the player on
  // in the first frame at or after 13.0, unless the arrival mark is set.
  if (m_EnteredTime.load() == 0.0) m_EnteredTime.store(now);
  if (!m_JustTeleported.load() && now - m_EnteredTime.load() >= kSecondsToTeleport) {
    // Restarts the count, so a player who is still inside does not get the message again on the
    // next frame.
    m_EnteredTime.store(0.0);
    player->sendMessage(TeleportToPortalMessage(partner));
  }
}

void Portal::showGlow(bool glowing) {
  // The flag changes even when there is no node, so isGlowing follows the link and not what is
  // drawn.
  m_Glowing.store(glowing);
  const NodePtr node = getNode();
  if (!node) return;
  const portallooks::Look look = glowing ? portallooks::glowing() : portallooks::idle();
  node->setMaterial(look.glowLayer, 0);
  node->setMaterial(look.floorLayer, 1);
}

std::shared_ptr<framework::Entity> createPortalEntity(const framework::Vector4d& position) {
  return std::make_shared<Portal>(position);
}

}  // namespace grelk
