/*
 * All four makers ignore their owner and return null, so callers must test the result before using
 * it.
 */
#include "game/player/PendingPlayerComponents.h"

namespace grelk::pending {

ComponentPtr makePlayerFlyComponent(const EntityPtr&) { return nullptr; }
ComponentPtr makeHelpTextComponent(const EntityPtr&) { return nullptr; }
ComponentPtr makeRefillEnergyComponent(const EntityPtr&) { return nullptr; }
ComponentPtr makeCameraComponent(const EntityPtr&) { return nullptr; }

}  // namespace grelk::pending
