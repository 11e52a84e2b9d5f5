#pragma once
// The game's missions, made new for each started world in the order they
// hear each island message (the first to take a spawn position gets the
// oldest one), and told apart from the other entities when the world file
// is written.
#include <list>
#include <memory>

#include "game/app/GameStartParts.h"
#include "game/missions/MissionLinks.h"

namespace grelk {

// Every mission of a world, new, in the game's order.
std::list<std::shared_ptr<framework::Entity>> makeWorldMissions(const MissionLinks& links);

class WorldMissions : public GameMissions {
 public:
  std::list<EntityPtr> createMissions(const ProcessingPtr& processing, const MissionLinks& links) override;
  bool isMission(const framework::Entity& entity) const override;
};

}  // namespace grelk
