#pragma once
// How a dirt bomb that leaves an inventory flies. The weapons module owns
// the thrower (it places the bomb in front of the player and launches it
// along the view) and sets it here when the program is put together. Until
// it does, a launched bomb stays where it was put into the world, and the
// log says once that the thrower is missing.
//
// Set before any worker starts, read from the handlers' threads.
#include <functional>
#include <memory>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

// origin (0, 0, 0): one unit in front of the player.
using BombLauncher = std::function<void(const std::shared_ptr<framework::Entity>& bomb,
                                        const framework::Vector4d& origin, double speed)>;

// Returns the launcher set before; an empty one brings the stand-in back.
BombLauncher setBombLauncher(BombLauncher launcher);
// True when a real launcher was set and has been asked to throw the bomb.
bool launchBomb(const std::shared_ptr<framework::Entity>& bomb, const framework::Vector4d& origin, double speed);
// The next launch without a launcher says so again (a test that checks the
// report starts here).
void forgetMissingLauncherReport();
// The dirt bomb's item entity: the one thing the inventory shoots.
bool isDirtBomb(const std::shared_ptr<framework::Entity>& entity);

}  // namespace grelk
