#include "game/app/WorldMissions.h"

#include "game/missions/BarrelsMission.h"
#include "game/missions/BaseMission.h"
#include "game/missions/DrovenHouseMission.h"
#include "game/missions/DrovenItemsMission.h"
#include "game/missions/StartObjectsMission.h"

namespace grelk {

std::list<std::shared_ptr<framework::Entity>> makeWorldMissions(const MissionLinks& links) {
  std::list<std::shared_ptr<framework::Entity>> missions;
  missions.push_back(std::make_shared<StartObjectsMission>(links));
  missions.push_back(std::make_shared<DrovenHouseMission>(links));
  missions.push_back(std::make_shared<BarrelsMission>(links));
  // The robot missions: Robot1Mission, Enemy2Mission.
  // The grelk missions: RotorGrelkMission, MainGrelkMission, MineGrelkMission.
  missions.push_back(std::make_shared<DrovenItemsMission>(links));
  return missions;
}

std::list<GameMissions::EntityPtr> WorldMissions::createMissions(const ProcessingPtr&, const MissionLinks& links) {
  return makeWorldMissions(links);
}

bool WorldMissions::isMission(const framework::Entity& entity) const { return grelk::isMission(entity); }

}  // namespace grelk
