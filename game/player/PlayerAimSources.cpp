#include "game/player/PlayerAimSources.h"

#include "game/items/PlayerAimPoint.h"
#include "game/player/Player.h"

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
}

void disconnectPlayerAimSources() {
  setPlayerAimPointSource(nullptr);
  setPlayerViewDirectionSource(nullptr);
}

}  // namespace grelk
