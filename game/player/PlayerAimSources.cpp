/*
 * Registers callbacks through which code that knows only framework::Entity can read a Player's aim
 * or have it edit terrain. Each casts the entity it is handed, and one that is not a Player gets a
 * fallback value or no edit. The callbacks capture nothing, so they keep no player alive and go on
 * working when the player is replaced.
 */
#include "game/player/PlayerAimSources.h"

#include "game/items/PlayerAimPoint.h"
#include "game/items/plants/PlantingAim.h"
#include "game/player/Player.h"
#include "game/weapons/tools/PlayerTerrainEdits.h"

namespace grelk {

void connectPlayerAimSources() {
  setPlayerAimPointSource([](const framework::Entity& entity) {
    const auto* player = dynamic_cast<const Player*>(&entity);
    // (0, 0, 0) is the items layer's "nothing aimed at".
    return player ? player->getAimPoint() : framework::Vector4d();
  });
  setPlayerViewDirectionSource([](const framework::Entity& entity) {
    const auto* player = dynamic_cast<const Player*>(&entity);
    return player ? player->getViewDirection() : entity.getDirection();
  });
  // A released sapling takes root where the view ray meets what it hits.
  setPlantingAimSource([](const framework::Entity& entity) {
    const auto* player = dynamic_cast<const Player*>(&entity);
    // When the view ray hit nothing, a Player's point is the camera eye plus the view direction.
    return player ? PlantingAim{player->getAimedEntity(), player->getAimPoint()} : PlantingAim{};
  });
  setPlayerTerrainEdits({[](framework::Entity& entity) {
                           if (auto* player = dynamic_cast<Player*>(&entity)) player->editTerrainAtAimPoint();
                         },
                         [](framework::Entity& entity) {
                           if (auto* player = dynamic_cast<Player*>(&entity)) player->editTerrainAtHitPoint();
                         }});
}

void disconnectPlayerAimSources() {
  setPlayerAimPointSource(nullptr);
  setPlayerViewDirectionSource(nullptr);
  setPlantingAimSource(nullptr);
  setPlayerTerrainEdits({});
}

}  // namespace grelk
