// The process-wide material sets that the graphics set-up creates.
#include <gtest/gtest.h>

#include "framework/rendering/Material.h"
#include "game/scene/ExplosionMaterial.h"
#include "game/scene/GameMaterials.h"

namespace {

using framework::Material;

// A material built from a kind alone has an empty name and these property defaults. The tests
// below check where the game's own materials depart from them: fog is on here and off in
// materialLevelRockGrass, for one.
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
  // The default range spans 2000 units, from -1000 to 1000; materialLevelRockGrass below raises
  // its bottom to -3.
  EXPECT_FLOAT_EQ(p.topRange, 1000.0f);
  EXPECT_FLOAT_EQ(p.bottomRange, -1000.0f);
  EXPECT_FLOAT_EQ(p.levelBottom, -2.0f);
}

TEST(GameMaterials, GeneratedColourSetShowsItsKindsThroughShaders) {
  grelk::GameMaterials m;
  grelk::createMoreGameMaterials(m);
  struct Row {
    // Refers to the member of m instead of copying it, so the rows follow m: once the set is
    // created again they show the new objects. The loop therefore checks the first set only
    // because it runs before the second call.
    const std::shared_ptr<Material>& handle;
    std::uint32_t kind;
    int shaderKind, blendMode;
    bool culled;
  };
  // The rows fall into two groups: shader kind 1 goes with blend mode 0, shader kind 3 with blend
  // mode 4. Red is the one row without backface culling.
  const Row rows[] = {{m.blackMaterial, 112, 1, 0, true},        {m.redMaterial, 113, 1, 0, false},
                      {m.yellowMaterial, 114, 1, 0, true},       {m.greenMaterial, 118, 1, 0, true},
                      {m.ghostMaterial, 115, 3, 4, true},        {m.translucentRedMaterial, 119, 3, 4, true},
                      {m.translucentGreenMaterial, 120, 3, 4, true}, {m.invisibleMaterial, 117, 3, 4, true}};
  for (const Row& r : rows) {
    // Ends the test at a missing material, since the checks after it dereference the handle.
    ASSERT_TRUE(r.handle);
    EXPECT_TRUE(r.handle->getName().empty());
    EXPECT_EQ(r.handle->getKind(), r.kind);
    EXPECT_TRUE(r.handle->getProperties().shaderOn);
    EXPECT_EQ(r.handle->getProperties().shaderKind, r.shaderKind);
    EXPECT_EQ(r.handle->getProperties().blendMode, r.blendMode);
    EXPECT_EQ(r.handle->getProperties().backfaceCulling, r.culled) << r.kind;
  }
  // Running the set again replaces the objects.
  const auto before = m.blackMaterial;
  grelk::createMoreGameMaterials(m);
  // The copy in before keeps the first object alive, so the new one cannot be given the same
  // address and differing pointers really mean a new object.
  EXPECT_NE(before, m.blackMaterial);
}

TEST(GameMaterials, ExplosionLooksPointAtTheirSpritesOrParticles) {
  grelk::GameMaterials m;
  grelk::createGameMaterials(m);
  EXPECT_EQ(m.explosionSpriteMaterial->getName(), "media/explosion1.png");
  EXPECT_EQ(m.explosionSpriteMaterial->getKind(), 400u);
  EXPECT_EQ(m.explosionSpriteMaterial->getProperties().blendMode, 1);
  EXPECT_EQ(m.smoke0SpriteMaterial->getKind(), 402u);
  EXPECT_EQ(m.smoke0SpriteMaterial->getProperties().blendMode, 2);

  // Compares pointers, not contents: the look must share the very sprite material held in m, not
  // an equal one of its own.
  EXPECT_EQ(m.explosionMaterial->spriteMaterial, m.explosionSpriteMaterial);
  EXPECT_EQ(m.explosionMaterial->sound, "audio/explosion.wav");
  EXPECT_TRUE(m.smokeMaterial->sound.empty());
  // A look without a sprite material names a particle texture instead; the dirt and blue fire
  // looks work this way.
  EXPECT_FALSE(m.dirtExplosionMaterial->spriteMaterial);
  EXPECT_EQ(m.dirtExplosionMaterial->particleTexture, "media/dirt_eksplode.bmp");
  EXPECT_EQ(m.blueFireExplosionMaterial->particleTexture, "media/blue_fire.png");
  EXPECT_EQ(m.blueFireExplosionMaterial->soundInterval, 0);
}

// The explosions reach the same six records by their own names.
TEST(GameMaterials, EveryExplosionTypeIsItsLookRecord) {
  grelk::GameMaterials m;
  grelk::createGameMaterials(m);
  const struct {
    const char* name;
    const std::shared_ptr<grelk::ExplosionType>& type;
    const char* sprite;  // empty: a particle burst
    const char* particles;
    const char* sound;
  } rows[] = {
      {"explosion1", m.explosionTypeExplosion1(), "media/explosion1.png", "", "audio/explosion.wav"},
      {"red", m.explosionTypeExplosionRed(), "media/explosion_red.png", "", "audio/explosion.wav"},
      {"smoke1", m.explosionTypeSmoke1(), "media/smoke1.png", "", ""},
      {"smoke0", m.explosionTypeSmoke0(), "media/smoke0.png", "", ""},
      {"dirt", m.explosionTypeDirt(), "", "media/dirt_eksplode.bmp", "audio/explosion.wav"},
      {"blue fire", m.explosionTypeBlueFire(), "", "media/blue_fire.png", "audio/explosion.wav"},
  };
  // The loop covers six looks in one test, so each check prints the row's name to tell which one
  // failed.
  for (const auto& r : rows) {
    ASSERT_TRUE(r.type) << r.name;
    // A null sprite material is turned into an empty string, so one comparison covers both sorts
    // of look. For "dirt" it compares "" with "" and passes; a sprite look that lost its material
    // would compare "" with its file name and fail without dereferencing null.
    EXPECT_EQ(r.type->spriteMaterial ? r.type->spriteMaterial->getName() : std::string(), r.sprite) << r.name;
    EXPECT_EQ(r.type->particleTexture, r.particles) << r.name;
    EXPECT_EQ(r.type->sound, r.sound) << r.name;
    EXPECT_EQ(r.type->soundInterval, 0) << r.name;
  }
}

TEST(MaterialTable, RowsCarryTheirTexturesShadersAndRanges) {
  // Starts from fresh GameMaterials with only the table created, so these rows must not depend on
  // createGameMaterials() or createMoreGameMaterials() having run.
  grelk::GameMaterials m;
  grelk::createMaterialTable(m);
  EXPECT_EQ(m.materialFireball->getName(), "media/fireball.jpg");
  EXPECT_DOUBLE_EQ(m.materialFireball->getProperties().emissiveColour[3], 0.5);
  EXPECT_FALSE(m.materialMetal->getProperties().shaderOn);

  // A nameless terrain material still shows layer 0 from its texture layer.
  const auto& rock = m.materialRock->getProperties();
  EXPECT_TRUE(m.materialRock->getName().empty());
  EXPECT_EQ(m.materialRock->getKind(), 10u);
  EXPECT_EQ(rock.layerTextureNames[0], "media/rock3.jpg");
  EXPECT_EQ(rock.shaderKind, 2);

  const auto& level = m.materialLevelRockGrass->getProperties();
  EXPECT_EQ(level.shaderKind, 14);
  EXPECT_FALSE(level.fog);
  EXPECT_FLOAT_EQ(level.bottomRange, -3.0f);
  EXPECT_FLOAT_EQ(level.levelTop, -2.0f);
  // Equal to bottomRange, and one unit below levelTop: the level band runs from -3 to -2. The
  // default levelBottom is -2, so this also shows that the row sets its own value.
  EXPECT_FLOAT_EQ(level.levelBottom, -3.0f);
  EXPECT_EQ(level.layerTextureNames[3], "media/rock3.jpg");

  // The same -2 as levelTop of the level material above; moving either one alone in the table
  // fails a check here.
  EXPECT_FLOAT_EQ(m.materialRockGrass->getProperties().topRange, -2.0f);
  EXPECT_EQ(m.materialDrovenWoodOil->getProperties().layerTextureNames[3], "media/rock_oil.jpg");
  EXPECT_EQ(m.materialMarbleGrey->getName(), "media/marble grey.jpg");

  const auto& fire = m.materialFire->getProperties();
  EXPECT_EQ(fire.shaderKind, 7);
  // Both culling flags are the reverse of the defaults, so the faces turned away from the viewer
  // are the ones kept.
  EXPECT_FALSE(fire.backfaceCulling);
  EXPECT_TRUE(fire.frontfaceCulling);
  // Blend mode 4 again, as in the generated set, but with shader kind 10 instead of 3: the blend
  // mode does not settle the shader kind, so both are checked.
  EXPECT_EQ(m.materialMagicBlue->getProperties().blendMode, 4);
  EXPECT_EQ(m.materialMagicBlue->getProperties().shaderKind, 10);
}

}  // namespace
