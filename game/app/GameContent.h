#pragma once
// The program entry's step for everything that can be in a world, run once
// on the main thread before any World exists: every module's item creators,
// the rest resources that buildings leave behind, the item registry, and the
// registry of entity kinds that saving and loading use. Tests that need the
// game's items as the program has them call it too.
#include <memory>

namespace grelk {

class EntityKinds;

void registerGameContent();
// Takes back what registerGameContent put in: every item creator (the
// stand-ins return), the rest-resources maker and the entity kinds. The
// registry itself stays. For tests that run after one that registered.
void unregisterGameContent();
// Every kind of entity a saved world brings back, by scene type.
std::shared_ptr<EntityKinds> makeGameEntityKinds();

}  // namespace grelk
