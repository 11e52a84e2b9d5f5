/*
 * Gives the physics container its two views of the game state, checking that one exists before
 * reading the paused flag.
 */
#include "game/physics/PhysicsGamestate.h"

#include "framework/Gamestate.h"
#include "game/physics/Physics.h"

namespace grelk {

std::shared_ptr<framework::Processing> physicsProcessing() { return Gamestate::get().getProcessing(); }

bool physicsPaused() { return Gamestate::exists() && Gamestate::get().isPaused(); }

bool Physics::isPaused() const { return physicsPaused(); }

}  // namespace grelk
