/*
 * Builds a bridge post and reports where the player puts it. The init hook gives it its node,
 * body, selection and let-go handler, and the start hook sets the node's shadow mode. Letting go
 * sends the post's position and the post itself to the processing, where the bridge builder
 * collects them.
 */
#include "game/items/objects/BridgeStart.h"

#include "framework/Gamestate.h"
#include "framework/NodeComponent.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemTypes.h"
#include "game/items/SelectionHook.h"

namespace grelk {

namespace BridgeStart_cpp {

const framework::Vector4d kPostScale(0.1, 0.1, 0.1, 0.0);
const framework::Vector4d kPostSize(0.1, 1.2, 0.1, 0.0);

}  // namespace BridgeStart_cpp

BridgeStart::BridgeStart(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing)
    : InventoryEntity(position, ITEM_BRIDGE, itemparts::modelOf(&ModelTable::modelBridgeStop, assets::meshBridgeStop),
                      BridgeStart_cpp::kPostScale, BridgeStart_cpp::kPostSize, processing) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { addComponents(); });
  getHooks().addStartHook([this] { onStart(); });
}

void BridgeStart::addComponents() {
  m_Node.set(itemparts::addNode(*this, getScale(), getModel()));
  itemparts::addBoxBody(*this, getSize(), 0.0);
  addSelectable(*this, itemparts::meanOfSize(getSize()));
  // The handler holds the post weakly, so listening does not keep a removed post alive.
  const std::weak_ptr<BridgeStart> weak = std::static_pointer_cast<BridgeStart>(getSelf());
  keepConnection(connect<framework::messages::LetGoMessage>([weak](const framework::messages::LetGoMessage&) {
    if (auto self = weak.lock()) self->onPlaced();
  }));
  // Other plain items share this scene type; the item type ITEM_BRIDGE tells a post apart from
  // them.
  setSceneType(PLAIN_ITEM);
}

void BridgeStart::onStart() {
  if (const NodePtr node = getNode()) node->setShadowMode(0, 2);
}

// The position is read at the moment of letting go, so the bridge ends where the post was put and
// not where it was created. The entity goes along so that the builder can remove the post
// afterwards.
void BridgeStart::onPlaced() { sendToProcessing(BridgeStartSetMessage(getSelf(), getPosition())); }

std::shared_ptr<framework::Entity> createBridgeStartEntity(const framework::Vector4d& position) {
  // Without a game state the post is still made, but with no processing.
  return std::make_shared<BridgeStart>(position, Gamestate::exists() ? Gamestate::get().getProcessing() : nullptr);
}

}  // namespace grelk
