/*
 * Builds the full set of missions for one world and recognises them later among its entities. Each
 * call makes new objects that share nothing but the links passed in, and the order of the
 * push_back calls is the order of the returned list.
 */
#include "game/app/WorldMissions.h"

#include "game/missions/BarrelsMission.h"
#include "game/missions/BaseMission.h"
#include "game/missions/DrovenHouseMission.h"
#include "game/missions/DrovenItemsMission.h"
#include "game/missions/StartObjectsMission.h"
#include "game/missions/robots/Enemy2Mission.h"
#include "game/missions/robots/Robot1Mission.h"
#include "game/missions/grelks/MainGrelkMission.h"
#include "game/missions/grelks/MineGrelkMission.h"
#include "game/missions/grelks/RotorGrelkMission.h"

namespace grelk {

std::list<std::shared_ptr<framework::Entity>> makeWorldMissions(const MissionLinks& links) {
  std::list<std::shared_ptr<framework::Entity>> missions;
  // Moving a line here changes which mission is served first when several want a spawn position.
  missions.push_back(std::make_shared<StartObjectsMission>(links));
  missions.push_back(std::make_shared<DrovenHouseMission>(links));
  missions.push_back(std::make_shared<BarrelsMission>(links));
  missions.push_back(makeRobot1Mission(links));
  missions.push_back(makeEnemy2Mission(links));
  missions.push_back(std::make_shared<RotorGrelkMission>(links));
  missions.push_back(std::make_shared<MainGrelkMission>(links));
  missions.push_back(std::make_shared<MineGrelkMission>(links));
  missions.push_back(std::make_shared<DrovenItemsMission>(links));
  return missions;
}

// The message service goes unused; the missions get only the links.
std::list<GameMissions::EntityPtr> WorldMissions::createMissions(const ProcessingPtr&, const MissionLinks& links) {
  return makeWorldMissions(links);
}

// The grelk:: prefix is needed: a bare isMission would find this method and call itself without
// end.
bool WorldMissions::isMission(const framework::Entity& entity) const { return grelk::isMission(entity); }

}  // namespace grelk
