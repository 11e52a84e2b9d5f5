#pragma once
// What the player aims at when it lets go of a sapling: the entity its view
// ray hits and the point it hits. The player entity knows both; it plugs
// itself in here (tests set their own source). With no source nothing is
// aimed at, and a released sapling drops.
#include <functional>
#include <memory>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

struct PlantingAim {
  std::shared_ptr<framework::Entity> entity;
  framework::Vector4d point;
};

using PlantingAimSource = std::function<PlantingAim(const framework::Entity& player)>;

// Returns the source that was set before.
PlantingAimSource setPlantingAimSource(PlantingAimSource source);
PlantingAim plantingAimOf(const framework::Entity& player);

}  // namespace grelk
