/*
 * Ends a placement preview exactly once, by placing or by cancelling, with m_Ended settling which
 * of the two handlers acts.
 */
#include "game/player/PreviewComponent.h"

#include "framework/NodeComponent.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "game/entities/SceneType.h"
#include "game/player/CurrentPlayer.h"

namespace grelk {

PreviewComponent::PreviewComponent(const std::shared_ptr<framework::Entity>& owner, const NodePtr& node)
    : AI(owner), m_Node(node) {}

PreviewComponent::~PreviewComponent() = default;

void PreviewComponent::init() {
  framework::component::connectWeakly(*this, &PreviewComponent::onPlaced);
  framework::component::connectWeaklyToProcessing(*this, &PreviewComponent::onCancel);
  // Set after the handlers are connected, so a click that recognises the preview by this type
  // finds onPlaced() already listening.
  if (std::shared_ptr<framework::Entity> owner = getOwner()) owner->setSceneType(PLACEMENT_PREVIEW);
}

void PreviewComponent::onPlaced(const framework::messages::PlacePreviewMessage&) {
  // The first caller gets false and goes on; a later one, from either handler, gets true and
  // leaves.
  if (m_Ended.exchange(true)) return;
  if (std::shared_ptr<framework::Entity> owner = getOwner()) owner->removeComponent(getSelf());
}

void PreviewComponent::onCancel(const grelk::gui::GuiMessage&) {
  if (m_Ended.exchange(true)) return;
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!owner) return;
  // The player's tool component compares this key with its held object's and forgets it on a
  // match.
  sendToPlayer(framework::messages::ReleaseObjectIdMessage(owner->getKey()));
  owner->removeFromProcessing();
}

void PreviewComponent::sendToPlayer(const framework::messages::Message_base& message) const {
  if (std::shared_ptr<framework::Entity> player = currentPlayer()) player->sendMessage(message);
}

}  // namespace grelk
