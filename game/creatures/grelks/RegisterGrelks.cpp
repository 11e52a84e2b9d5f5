/*
 * Fills the caller's registry with one entry per scene type, pairing the type with the function
 * that makes its entity and, for the rotor kinds, with a SpawnedKind that covers saved records.
 */
#include "game/creatures/grelks/RegisterGrelks.h"

#include <memory>

#include "game/creatures/grelks/MineGrelk.h"
#include "game/creatures/grelks/RotorGrelk.h"
#include "game/creatures/grelks/RotorGrelkHouse.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemRecordKinds.h"
#include "game/saving/StandardKinds.h"

namespace grelk {

namespace RegisterGrelks_cpp {
// Returns the base pointer as the other two makers do; a function pointer that returns a
// shared_ptr to RotorGrelk does not convert to that type.
std::shared_ptr<framework::Entity> freeRotorGrelk(const framework::Vector4d& position) {
  return createRotorGrelk(position);
}
}  // namespace RegisterGrelks_cpp

void registerGrelkKinds(EntityKinds& kinds) {
  kinds.add(spawnedKindEntry(GRELK_MINE_BOMB, &createMineGrelk));
  kinds.add(EntityKindEntry(ROTOR_GRELK)
                .savedAs(std::make_shared<SpawnedKind>(&RegisterGrelks_cpp::freeRotorGrelk, true, false)));
  kinds.add(EntityKindEntry(ROTOR_GRELK_HOUSE)
                .savedAs(std::make_shared<SpawnedKind>(&spawnRotorGrelkHouse, true, true)));
}

}  // namespace grelk
