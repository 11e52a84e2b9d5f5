#pragma once
// What a test sees of the command-line client in the host's world: the
// avatar standing on the client's walk (tools/lan_client/LanWalk.h), and
// the step of the walk it stands at.
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/Processing.h"
#include "tools/lan_client/LanWalk.h"

namespace lantest {

struct OnTheWalk {
  std::shared_ptr<framework::Entity> entity;
  std::uint64_t step = 0;
};

// A started entity of the world that stands on the walk.
inline std::optional<OnTheWalk> findOnTheWalk(framework::Processing& world) {
  for (const auto& entity : world.getEntityList()) {
    if (entity->getStage() != framework::LifecycleHooks::Started) continue;
    if (const auto step = lanclient::walkStepOf(entity->getPosition())) return OnTheWalk{entity, *step};
  }
  return std::nullopt;
}

// The entity has moved on from the step to another of the walk.
inline bool movedOnFrom(const OnTheWalk& seen) {
  const std::optional<std::uint64_t> step = lanclient::walkStepOf(seen.entity->getPosition());
  return step && *step != seen.step;
}

inline bool isIn(framework::Processing& world, const std::shared_ptr<framework::Entity>& entity) {
  for (const auto& present : world.getEntityList()) {
    if (present == entity) return true;
  }
  return false;
}

}  // namespace lantest
