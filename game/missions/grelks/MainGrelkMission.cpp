/*
 * Places a group of main grelks from a single spawn position when the message names the mission's
 * island. placeMainGrelks walks one vector from grelk to grelk, and placeMainGrelk raises that
 * same vector before it makes the entity. Without a spawn position the message has no effect.
 */
#include "game/missions/grelks/MainGrelkMission.h"

#include "framework/math/BracketedText.h"
#include "framework/platform/Logging.h"
#include "framework/platform/Random.h"
#include "game/creatures/grelks/MainGrelk.h"
#include "game/items/placing/SpawnFactory.h"
#include "game/world/Island.h"

namespace grelk {

MainGrelkMission::MainGrelkMission(MissionLinks links) : BaseMission(kName, std::move(links)) {
  getHooks().addInitHook([this] { onInit(); });
}

MainGrelkMission::~MainGrelkMission() = default;

void MainGrelkMission::onInit() { listen(&MainGrelkMission::handleIslandCreated); }

bool MainGrelkMission::saveMission(const std::string&, MapPtr&) { return false; }

bool MainGrelkMission::loadMission(const std::string&, MapPtr&) { return false; }

void MainGrelkMission::handleIslandCreated(const framework::messages::IslandCreatedMessage& message) {
  const std::shared_ptr<Island> island = std::dynamic_pointer_cast<Island>(message.getEntity());
  if (!island) {
    GRELK_DEBUG("Bad island in IslandCreatedMessage received by " << kName);
    return;
  }
  if (island->getIslandNumber() == kIsland) placeMainGrelks(*island);
}

void MainGrelkMission::placeMainGrelks(Island& island) {
  framework::Vector4d p = island.takeSpawnPosition();
  if (isNoSpawnPosition(p)) return;
  // The steps add up in p, the raise of each placement included.
  for (int i = 0; i < kMainGrelks; ++i) {
    // The steps accumulate: x and z end up 0, 1, 3, 6, 10 and 15 from the start. The first grelk
    // gets no random lift, as a remainder by 1 is 0.
    p.z += i;
    p.x += i;
    p.y += framework::platform::random() % (i + 1);
    placeMainGrelk(p);
  }
}

void MainGrelkMission::placeMainGrelk(framework::Vector4d& position) {
  // The reference carries this raise over to the next grelk, so six raises add 3.0 in total.
  position.y += 0.5;
  GRELK_DEBUG("MainGrelk at position: " << vectorToString(position));
  addToProcessing(std::make_shared<MainGrelk>(position, getProcessing()));
}

}  // namespace grelk
