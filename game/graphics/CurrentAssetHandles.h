#pragma once
// The engine handles of the Graphics container the game state holds at the
// moment of the call (empty without one, or before its init made them), for
// the code that draws without being handed a Graphics: the sky dome, the
// terrain meshing and the entity looks.
#include <memory>

#include "game/graphics/GameAssetHandles.h"

namespace grelk {

std::shared_ptr<const GameAssetHandles> currentAssetHandles();

}  // namespace grelk
