#pragma once
// One entry point that makes an entity of a scene type at a position: the
// world loader re-creates saved entities through it and the missions place
// their scenery with it. The entity comes back not yet in the world; the
// caller adds it to the processing. A scene type outside the table gives
// an empty pointer.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

std::shared_ptr<framework::Entity> spawnEntityBySceneType(std::uint32_t sceneType,
                                                          const framework::Vector4d& position);

// Modules built on this one (the hand tools) put the creators of their
// scene types here when the program is put together; a creator set for a
// scene type is asked before the table below. An empty one takes it out
// again. Set before any worker starts (and by tests).
using SceneTypeSpawner = std::function<std::shared_ptr<framework::Entity>(const framework::Vector4d& position)>;
void setSceneTypeSpawner(std::uint32_t sceneType, SceneTypeSpawner spawner);

std::shared_ptr<framework::Entity> spawnDrovenHouse(const framework::Vector4d& position);
std::shared_ptr<framework::Entity> spawnDrovenWoodLog(const framework::Vector4d& position);
std::shared_ptr<framework::Entity> spawnMetalTree(const framework::Vector4d& position);
std::shared_ptr<framework::Entity> spawnDrovenFence(const framework::Vector4d& position);
// The wooden planks a mission puts at the start.
std::shared_ptr<framework::Entity> spawnStartObject(const framework::Vector4d& position);
std::shared_ptr<framework::Entity> spawnBuddy(const framework::Vector4d& position);
// Not in the table: the world loader calls it for scene type 205 itself.
std::shared_ptr<framework::Entity> spawnRotorGrelkHouse(const framework::Vector4d& position);

}  // namespace grelk
