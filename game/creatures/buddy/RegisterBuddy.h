#pragma once
// The buddy's kind for the registry of entity kinds that the composition
// root (game/app/GameContent.h) fills: scene type 9, made ready by its
// maker (missions, loaded worlds) and saved as a placed record (scene type,
// place, rotations; no keys of its own), and item type 102, which makes a
// placement preview.
namespace grelk {

class EntityKinds;

void registerBuddyKinds(EntityKinds& kinds);

}  // namespace grelk
