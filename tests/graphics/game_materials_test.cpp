// The process-wide material sets that the graphics set-up creates.
#include <gtest/gtest.h>

#include "framework/rendering/Material.h"
#include "game/assets/AssetNames.h"
#include "game/graphics/ExplosionMaterial.h"
#include "game/graphics/GameMaterials.h"

namespace {

using framework::Material;

TEST(Material, DefaultsMatchTheEngineMaterialTheGameExpects) {
  const Material byKind(7u);
  EXPECT_TRUE(byKind.getName().empty());
  EXPECT_EQ(byKind.getKind(), 7u);
  const auto& p = byKind.getProperties();
  EXPECT_EQ(p.blendMode, 0);
  EXPECT_TRUE(p.backfaceCulling);
  EXPECT_FALSE(p.frontfaceCulling);
  EXPECT_TRUE(p.fog);
  EXPECT_FALSE(p.lighting);
  EXPECT_FALSE(p.shaderOn);
  EXPECT_FLOAT_EQ(p.textureScales[3], 0.125f);
  EXPECT_FLOAT_EQ(p.topRange, 1000.0f);
  EXPECT_FLOAT_EQ(p.bottomRange, -1000.0f);
  EXPECT_FLOAT_EQ(p.levelBottom, -2.0f);
}

TEST(GameMaterials, GeneratedColourSetShowsItsKindsThroughShaders) {
  grelk::createMoreGameMaterials();
  struct Row {
    const std::shared_ptr<Material>& handle;
    std::uint32_t kind;
    int shaderKind, blendMode;
    bool culled;
  };
  const Row rows[] = {{grelk::blackMaterial, 112, 1, 0, true},        {grelk::redMaterial, 113, 1, 0, false},
                      {grelk::yellowMaterial, 114, 1, 0, true},       {grelk::greenMaterial, 118, 1, 0, true},
                      {grelk::ghostMaterial, 115, 3, 4, true},        {grelk::translucentRedMaterial, 119, 3, 4, true},
                      {grelk::translucentGreenMaterial, 120, 3, 4, true}, {grelk::invisibleMaterial, 117, 3, 4, true}};
  for (const Row& r : rows) {
    ASSERT_TRUE(r.handle);
    EXPECT_TRUE(r.handle->getName().empty());
    EXPECT_EQ(r.handle->getKind(), r.kind);
    EXPECT_TRUE(r.handle->getProperties().shaderOn);
    EXPECT_EQ(r.handle->getProperties().shaderKind, r.shaderKind);
    EXPECT_EQ(r.handle->getProperties().blendMode, r.blendMode);
    EXPECT_EQ(r.handle->getProperties().backfaceCulling, r.culled) << r.kind;
  }
  // Running the set again replaces the objects.
  const auto before = grelk::blackMaterial;
  grelk::createMoreGameMaterials();
  EXPECT_NE(before, grelk::blackMaterial);
}

TEST(GameMaterials, ExplosionLooksPointAtTheirSpritesOrParticles) {
  grelk::createGameMaterials();
  EXPECT_EQ(grelk::explosionSpriteMaterial->getName(), "media/explosion1.png");
  EXPECT_EQ(grelk::explosionSpriteMaterial->getKind(), 400u);
  EXPECT_EQ(grelk::explosionSpriteMaterial->getProperties().blendMode, 1);
  EXPECT_EQ(grelk::smoke0SpriteMaterial->getKind(), 402u);
  EXPECT_EQ(grelk::smoke0SpriteMaterial->getProperties().blendMode, 2);

  EXPECT_EQ(grelk::explosionMaterial->spriteMaterial, grelk::explosionSpriteMaterial);
  EXPECT_EQ(grelk::explosionMaterial->sound, "audio/explosion.wav");
  EXPECT_TRUE(grelk::smokeMaterial->sound.empty());
  EXPECT_FALSE(grelk::dirtExplosionMaterial->spriteMaterial);
  EXPECT_EQ(grelk::dirtExplosionMaterial->particleTexture, "media/dirt_eksplode.bmp");
  EXPECT_EQ(grelk::blueFireExplosionMaterial->particleTexture, "media/blue_fire.png");
  EXPECT_EQ(grelk::blueFireExplosionMaterial->soundInterval, 0);
}

// The explosions reach the same six records by their own names.
TEST(GameMaterials, EveryExplosionTypeIsItsLookRecord) {
  grelk::createGameMaterials();
  const struct {
    const char* name;
    const std::shared_ptr<grelk::ExplosionType>& type;
    const char* sprite;  // empty: a particle burst
    const char* particles;
    const char* sound;
  } rows[] = {
      {"explosion1", grelk::explosionTypeExplosion1, "media/explosion1.png", "", "audio/explosion.wav"},
      {"red", grelk::explosionTypeExplosionRed, "media/explosion_red.png", "", "audio/explosion.wav"},
      {"smoke1", grelk::explosionTypeSmoke1, "media/smoke1.png", "", ""},
      {"smoke0", grelk::explosionTypeSmoke0, "media/smoke0.png", "", ""},
      {"dirt", grelk::explosionTypeDirt, "", "media/dirt_eksplode.bmp", "audio/explosion.wav"},
      {"blue fire", grelk::explosionTypeBlueFire, "", "media/blue_fire.png", "audio/explosion.wav"},
  };
  for (const auto& r : rows) {
    ASSERT_TRUE(r.type) << r.name;
    EXPECT_EQ(r.type->spriteMaterial ? r.type->spriteMaterial->getName() : std::string(), r.sprite) << r.name;
    EXPECT_EQ(r.type->particleTexture, r.particles) << r.name;
    EXPECT_EQ(r.type->sound, r.sound) << r.name;
    EXPECT_EQ(r.type->soundInterval, 0) << r.name;
  }
}

TEST(MaterialTable, RowsCarryTheirTexturesShadersAndRanges) {
  grelk::createMaterialTable();
  EXPECT_EQ(grelk::materialFireball->getName(), "media/fireball.jpg");
  EXPECT_DOUBLE_EQ(grelk::materialFireball->getProperties().emissiveColour[3], 0.5);
  EXPECT_FALSE(grelk::materialMetal->getProperties().shaderOn);

  // A nameless terrain material still shows layer 0 from its texture layer.
  const auto& rock = grelk::materialRock->getProperties();
  EXPECT_TRUE(grelk::materialRock->getName().empty());
  EXPECT_EQ(grelk::materialRock->getKind(), 10u);
  EXPECT_EQ(rock.layerTextureNames[0], "media/rock3.jpg");
  EXPECT_EQ(rock.shaderKind, 2);

  const auto& level = grelk::materialLevelRockGrass->getProperties();
  EXPECT_EQ(level.shaderKind, 14);
  EXPECT_FALSE(level.fog);
  EXPECT_FLOAT_EQ(level.bottomRange, -3.0f);
  EXPECT_FLOAT_EQ(level.levelTop, -2.0f);
  EXPECT_FLOAT_EQ(level.levelBottom, -3.0f);
  EXPECT_EQ(level.layerTextureNames[3], "media/rock3.jpg");

  EXPECT_FLOAT_EQ(grelk::materialRockGrass->getProperties().topRange, -2.0f);
  EXPECT_EQ(grelk::materialDrovenWoodOil->getProperties().layerTextureNames[3], "media/rock_oil.jpg");
  EXPECT_EQ(grelk::materialMarbleGrey->getName(), "media/marble grey.jpg");

  const auto& fire = grelk::materialFire->getProperties();
  EXPECT_EQ(fire.shaderKind, 7);
  EXPECT_FALSE(fire.backfaceCulling);
  EXPECT_TRUE(fire.frontfaceCulling);
  EXPECT_EQ(grelk::materialMagicBlue->getProperties().blendMode, 4);
  EXPECT_EQ(grelk::materialMagicBlue->getProperties().shaderKind, 10);
}

}  // namespace
