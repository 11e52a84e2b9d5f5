/*
 * Sends the throw sound as a single message through the hearer's entity. The listener's place and
 * direction are read at the moment of the call, and the short form makes the bomb both hearer and
 * source.
 */
#include "game/weapons/bombs/BombSounds.h"

#include "framework/Entity.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "game/assets/AssetNames.h"
#include "game/weapons/explosions/PlayerListener.h"

namespace grelk {

void playThrowSound(framework::Entity& bomb) { playThrowSoundFrom(bomb, bomb.getPosition()); }

void playThrowSoundFrom(framework::Entity& hearer, const framework::Vector4d& source) {
  constexpr std::int32_t kMinimumIntervalMs = 87;
  hearer.sendMessage(framework::messages::SoundMessage(assets::soundDigitalBoomerang, kMinimumIntervalMs, source,
                                                       listenerPosition(), listenerDirection()));
}

}  // namespace grelk
