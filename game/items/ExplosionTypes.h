#pragma once
// The six process-wide explosion looks by the names the explosions give
// them. They are Graphics' records once the World's Graphics has handed its
// handles in (the item asset handles); before that, or in a program without
// Graphics, one set of the same records made here, so an explosion always
// has a look and crater checks compare records of one set.
#include <memory>

#include "game/scene/ExplosionMaterial.h"

namespace grelk {

using ExplosionTypePtr = std::shared_ptr<ExplosionType>;

ExplosionTypePtr explosionTypeExplosion1();
ExplosionTypePtr explosionTypeExplosionRed();
ExplosionTypePtr explosionTypeSmoke1();
ExplosionTypePtr explosionTypeSmoke0();
ExplosionTypePtr explosionTypeDirt();
ExplosionTypePtr explosionTypeBlueFire();

}  // namespace grelk
