#pragma once
// The grelks' kinds, for the registry of entity kinds that the composition
// root (game/app/GameContent.h) fills:
//   204 mine grelk        made by its scene type (missions, the world
//                         loader); its record has no keys of its own
//   202 rotor grelk       from saved records only; writes "Mass", comes
//                         back as a free rotor grelk (its keys unread)
//   205 rotor grelk house from saved records only; "CreatedRotorGrelks"
//                         written and read, so a loaded house makes none
// The main grelk (203) has no entry: nothing makes it by its scene type and
// a saved one is not brought back.
namespace grelk {

class EntityKinds;

void registerGrelkKinds(EntityKinds& kinds);

}  // namespace grelk
