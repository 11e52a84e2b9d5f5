#pragma once
// The avatars that show remote players in this world: an entity with a
// scene node, made by the composition root (which knows the model and the
// world it goes into), moved by position messages on its own dispatcher
// (the entity and its node follow, like any body's position notice) and
// taken out of the world when its player goes.
#include <functional>
#include <memory>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

// Makes an avatar at the position and puts it into the world; empty when
// none could be made.
using AvatarMaker = std::function<std::shared_ptr<framework::Entity>(const framework::Vector4d&)>;

void moveAvatar(framework::Entity& avatar, const framework::Vector4d& position);
void removeAvatar(const std::shared_ptr<framework::Entity>& avatar);

}  // namespace grelk
