/*
 * Looks the handles up afresh on each call, holding Graphics by shared pointer until they are
 * read.
 */
#include "game/graphics/CurrentAssetHandles.h"

#include "framework/Gamestate.h"
#include "game/graphics/Graphics.h"

namespace grelk {

std::shared_ptr<const GameAssetHandles> currentAssetHandles() {
  const std::shared_ptr<Graphics> graphics = Gamestate::get().getGraphics();
  return graphics ? graphics->getAssetHandles() : nullptr;
}

}  // namespace grelk
