/*
 * Fills the handles of the given GameMaterials with new objects through three small builders:
 * looks made from a kind and a shader number alone, textured sprite sheets, and explosion records.
 * Each explosion that uses a sprite shares the material its sprite handle holds, so a property
 * changed through one shows in the other. A second call replaces the handles, while anyone still
 * holding an old pointer keeps the old object.
 */
#include "game/scene/GameMaterials.h"

#include <memory>

#include "framework/rendering/Material.h"
#include "game/assets/AssetNames.h"
#include "game/scene/GameAssetHandles.h"
#include "game/scene/ExplosionMaterial.h"

namespace grelk {
namespace {

using framework::Material;

// Takes no texture name. The blend mode comes before the culling flag, so a caller that only wants
// both sides drawn must still pass 0 for blending, as kind 113 does.
std::shared_ptr<Material> generated(std::uint32_t kind, int shaderKind, int blendMode = 0, bool cull = true) {
  auto m = std::make_shared<Material>(kind);
  auto& p = m->getProperties();
  p.shaderOn = true;
  p.shaderKind = shaderKind;
  p.blendMode = blendMode;
  p.backfaceCulling = cull;
  return m;
}

// Sets only the blend mode; the shader settings stay as Material made them.
std::shared_ptr<Material> sprite(const std::string& name, std::uint32_t kind, int blendMode) {
  auto m = std::make_shared<Material>(name, kind);
  m->getProperties().blendMode = blendMode;
  return m;
}

std::shared_ptr<ExplosionMaterial> explosion(const std::shared_ptr<Material>& spriteMaterial,
                                             const std::string& particleTexture, const std::string& sound) {
  auto e = std::make_shared<ExplosionMaterial>();
  e->spriteMaterial = spriteMaterial;
  e->particleTexture = particleTexture;
  e->sound = sound;
  e->soundInterval = 0;
  return e;
}

}  // namespace

void createMoreGameMaterials(GameMaterials& m) {
  m.blackMaterial = generated(112, 1);
  m.redMaterial = generated(113, 1, 0, false);  // drawn from both sides
  m.yellowMaterial = generated(114, 1);
  m.greenMaterial = generated(118, 1);
  // This look and the three below share shader 3 and blend mode 4 and differ only in their kind.
  m.ghostMaterial = generated(115, 3, 4);
  m.translucentRedMaterial = generated(119, 3, 4);
  m.translucentGreenMaterial = generated(120, 3, 4);
  m.invisibleMaterial = generated(117, 3, 4);
}

void createGameMaterials(GameMaterials& m) {
  m.explosionSpriteMaterial = sprite(assets::textureExplosion1, 400, 1);
  m.redExplosionSpriteMaterial = sprite(assets::textureExplosionRed, 403, 1);
  m.smokeSpriteMaterial = sprite(assets::textureSmoke1, 401, 2);
  m.smoke0SpriteMaterial = sprite(assets::textureSmoke0, 402, 2);

  // The sprite handles must be filled before this point, because explosion() copies the pointer
  // they hold at the time of the call.
  m.explosionMaterial = explosion(m.explosionSpriteMaterial, "", assets::soundExplosion);
  m.redExplosionMaterial = explosion(m.redExplosionSpriteMaterial, "", assets::soundExplosion);
  m.smokeMaterial = explosion(m.smokeSpriteMaterial, "", "");
  m.smoke0Material = explosion(m.smoke0SpriteMaterial, "", "");
  m.dirtExplosionMaterial = explosion(nullptr, assets::textureDirtExplode, assets::soundExplosion);
  m.blueFireExplosionMaterial = explosion(nullptr, assets::textureBlueFire, assets::soundExplosion);
}

}  // namespace grelk
