/*
 * Moves a remote player's avatar by a message to its dispatcher, and takes it out of its
 * processing when it is in one.
 */
#include "game/network/Avatars.h"

#include "framework/Entity.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace grelk {

void moveAvatar(framework::Entity& avatar, const framework::Vector4d& position) {
  avatar.getDispatcher().send(framework::messages::PositionMessage(1.0, position));
}

void removeAvatar(const std::shared_ptr<framework::Entity>& avatar) {
  if (avatar && avatar->getProcessing()) avatar->removeFromProcessing();
}

}  // namespace grelk
