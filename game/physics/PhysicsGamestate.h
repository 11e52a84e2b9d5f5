#pragma once
// What the Physics container reads of the game state: the process-wide
// Processing and the paused flag.
#include <memory>

namespace framework {
class Processing;
}

namespace grelk {

std::shared_ptr<framework::Processing> physicsProcessing();
// False when there is no game state.
bool physicsPaused();

}  // namespace grelk
