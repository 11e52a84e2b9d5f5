#include "game/weapons/bombs/BombSounds.h"

#include "framework/Entity.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "game/assets/AssetNames.h"
#include "game/weapons/explosions/PlayerListener.h"

namespace grelk {

void playThrowSound(framework::Entity& bomb) {
  constexpr std::int32_t kMinimumIntervalMs = 87;
  bomb.sendMessage(framework::messages::SoundMessage(assets::soundDigitalBoomerang, kMinimumIntervalMs,
                                                     bomb.getPosition(), listenerPosition(), listenerDirection()));
}

}  // namespace grelk
