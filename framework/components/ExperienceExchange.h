#pragma once
// The holder's side of the levelling exchange that every levelled stat
// (health, strength, speed) runs the same way: an ask names the asking
// entity, which is told the holder's level and a copy of its rows on its
// own dispatcher. An ask without an asker has nobody to answer and is
// dropped.
#include <memory>

#include "framework/Entity.h"
#include "framework/components/ExperienceLevels.h"

namespace framework::component {

template <class Tell>
void tellExperience(const std::shared_ptr<Entity>& asker, const ExperienceLevels& levels) {
  if (!asker) return;
  asker->getDispatcher().send(Tell(levels.getLevel(), levels.getLevels()));
}

}  // namespace framework::component
