/*
 * Each public function hands a getter to look(), which picks a material set and calls the getter
 * on it. The set is chosen anew on every call, so the answer can change once shared handles
 * arrive.
 */
#include "game/items/ExplosionTypes.h"

#include "game/scene/GameAssetHandles.h"
#include "game/scene/GameMaterials.h"
#include "game/items/ItemAssetHandles.h"

namespace grelk {

namespace ExplosionTypes_cpp {

// Made once, on first use, and only read afterwards.
const GameMaterials& ownLooks() {
  static const GameMaterials looks = [] {
    GameMaterials m;
    createGameMaterials(m);
    return m;
  }();
  return looks;
}

// Handles without an explosion material count as not ready. The caller's pointer keeps the chosen
// handles alive, as the returned reference may point into them; the fallback set is static and
// needs no keeping.
const GameMaterials& currentLooks(std::shared_ptr<const GameAssetHandles>& keep) {
  keep = itemAssetHandles();
  if (keep && keep->materials.explosionMaterial) return keep->materials;
  return ownLooks();
}

template <class Getter>
ExplosionTypePtr look(Getter getter) {
  // Must outlive the getter call below.
  std::shared_ptr<const GameAssetHandles> keep;
  return (currentLooks(keep).*getter)();
}

}  // namespace ExplosionTypes_cpp

using ExplosionTypes_cpp::look;

ExplosionTypePtr explosionTypeExplosion1() { return look(&GameMaterials::explosionTypeExplosion1); }
ExplosionTypePtr explosionTypeExplosionRed() { return look(&GameMaterials::explosionTypeExplosionRed); }
ExplosionTypePtr explosionTypeSmoke1() { return look(&GameMaterials::explosionTypeSmoke1); }
ExplosionTypePtr explosionTypeSmoke0() { return look(&GameMaterials::explosionTypeSmoke0); }
ExplosionTypePtr explosionTypeDirt() { return look(&GameMaterials::explosionTypeDirt); }
ExplosionTypePtr explosionTypeBlueFire() { return look(&GameMaterials::explosionTypeBlueFire); }

}  // namespace grelk
