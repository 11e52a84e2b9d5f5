/*
 * On start, paints the preview and sends the player two messages in order: first to put away what
 * he holds, then to hold the previewed object.
 */
#include "game/player/GhostComponent.h"

#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "game/player/PreviewMaterials.h"

namespace grelk {

GhostComponent::GhostComponent(const std::shared_ptr<framework::Entity>& owner, const NodePtr& node)
    : PreviewComponent(owner, node) {}

GhostComponent::~GhostComponent() = default;

void GhostComponent::start() {
  previewlooks::paint(getNode(), previewlooks::ghost());
  sendToPlayer(framework::messages::DeactivateAllToolsMessage(true, true));
  // If the owner is already gone, there is nothing to hold and only the first message is sent.
  if (std::shared_ptr<framework::Entity> owner = getOwner()) {
    sendToPlayer(framework::messages::HoldEntityMessage(owner, framework::Vector4d(kCarryX, kCarryY, kCarryZ, 0.0)));
  }
}

}  // namespace grelk
