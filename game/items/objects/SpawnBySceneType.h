#pragma once
// One entry point that makes an entity of a scene type at a position: the
// world loader re-creates saved entities through it and the missions place
// their scenery with it. It is a view of the installed registry of entity
// kinds (game/saving/EntityKinds.h): the maker of the scene type's entry.
// The entity comes back not yet in the world; the caller adds it to the
// processing. A scene type without a maker gives an empty pointer.
#include <cstdint>
#include <memory>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

std::shared_ptr<framework::Entity> spawnEntityBySceneType(std::uint32_t sceneType,
                                                          const framework::Vector4d& position);

// The makers of the kinds registered here (RegisterObjects.h).
std::shared_ptr<framework::Entity> spawnDrovenHouse(const framework::Vector4d& position);
std::shared_ptr<framework::Entity> spawnDrovenWoodLog(const framework::Vector4d& position);
std::shared_ptr<framework::Entity> spawnMetalTree(const framework::Vector4d& position);
std::shared_ptr<framework::Entity> spawnDrovenFence(const framework::Vector4d& position);
// The wooden planks a mission puts at the start.
std::shared_ptr<framework::Entity> spawnStartObject(const framework::Vector4d& position);

}  // namespace grelk
