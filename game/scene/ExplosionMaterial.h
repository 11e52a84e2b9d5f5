#pragma once
// The look and sound of one kind of explosion: an animated sprite sheet or a
// particle burst, and the sound played when it blasts. The one record of an
// explosion's look: the weapons' explosions know it as their type.
#include <cstdint>
#include <memory>
#include <string>

namespace framework {
class Material;
}

namespace grelk {

struct ExplosionMaterial {
  std::shared_ptr<framework::Material> spriteMaterial;  // empty for a particle burst
  std::string particleTexture;                          // empty for a sprite explosion
  std::string sound;                                    // empty: silent
  std::int32_t soundInterval = 0;                       // minimum interval in milliseconds
};

// The explosions' name for the same record.
using ExplosionType = ExplosionMaterial;

}  // namespace grelk
