// The model table: each object's mesh and the materials of its layers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/rendering/Material.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/graphics/GameMaterials.h"
#include "game/graphics/GameModels.h"

namespace {

using Handle = std::shared_ptr<framework::Model> grelk::ModelTable::*;

struct ModelRow {
  Handle handle;
  const char* mesh;
  std::vector<std::uint32_t> kinds;  // layer 0 upwards; 0: the mesh's own
};

grelk::ModelTable builtTable(grelk::GameMaterials& m) {
  grelk::createMaterialTable(m);
  grelk::createMoreGameMaterials(m);
  grelk::createGameMaterials(m);
  grelk::ModelTable t;
  grelk::createModels(m, t);
  return t;
}

using T = grelk::ModelTable;
// The whole table, in the order it is built.
const ModelRow kRows[] = {
    {&T::modelSphereYellow, "models/sphere.obj", {114}},
    {&T::modelMiniBomb, "models/minibomb.obj", {206}},
    {&T::modelMine, "models/mine.obj", {112, 112}},
    {&T::modelBanana, "models/banan.obj", {114}},
    {&T::modelRedFood, "", {113}},
    {&T::modelDirtBomb, "models/sphere.obj", {209}},
    {&T::modelBabyPalm, "models/baby_palm.obj", {208, 7}},
    {&T::modelPalmTree, "models/palm_tree.obj", {235, 118, 207}},
    {&T::modelPalmDamaged, "models/palm_damaged.obj", {203}},
    {&T::modelNetworkAvatar, "", {8, 113, 112}},
    {&T::modelRobotHead, "models/robot1_head.obj", {205, 206}},
    {&T::modelRobotBody, "models/robot1_body.obj", {206}},
    {&T::modelRobotMoving, "models/robot2.obj", {233, 205, 206, 113}},
    {&T::modelBlueEye, "models/blue_eye.obj", {112, 210}},
    {&T::modelRotorGrelk, "models/grelk3.obj", {206, 212, 211}},
    {&T::modelMainGrelk, "models/mainGrelk.obj", {210, 300}},
    {&T::modelSkyDome, "models/sphere.obj", {301}},
    {&T::modelHalvSquadLong, "models/halv_squad_long.obj", {206}},
    {&T::modelHalvSquad, "models/halv_squad.obj", {206}},
    {&T::modelCylinder, "models/cylinder.obj", {205}},
    {&T::modelBuildingPlaneLong, "models/building_plane_long.obj", {206}},
    {&T::modelBridgeStop, "models/bridge_stop.obj", {7, 113}},
    {&T::modelAxe, "models/axe.obj", {112, 8, 7}},
    {&T::modelStick, "models/stick.obj", {7}},
    {&T::modelBuddy, "models/buddy.obj", {205, 206, 112, 206}},
    {&T::modelWoodenTower, "models/tower_wooden.obj", {8, 219, 112, 215}},
    {&T::modelChest, "models/chest.obj", {220, 219}},
    {&T::modelChestGrelk, "models/chest_grelk.obj", {206}},
    {&T::modelSphereMagic, "models/sphere_magic.obj", {221}},
    {&T::modelEmptyMetal, "", {206, 205, 205}},
    {&T::modelRotorGrelkHouse, "models/sphere_factory_3fot_2.obj", {222, 300, 223}},
    {&T::modelBarrel, "models/barrel_o_goo.obj", {224, 112}},
    {&T::modelBananaSplit, "models/banana_split.obj", {}},
    {&T::modelSeed, "models/seed.obj", {3}},
    {&T::modelSugar, "models/sugar.obj", {}},
    {&T::modelWoodPlank, "models/wood_plank.obj", {219}},
    {&T::modelSeedGrowing, "models/seed_growing.obj", {214}},
    {&T::modelOilPlatform, "models/oil_platform.obj", {228, 112}},
    {&T::modelPortal, "models/portal.obj", {117, 231}},
    {&T::modelBox, "models/box.obj", {232}},
    {&T::modelLauncher, "models/launcher.obj", {206}},
    {&T::modelCircuitBoard, "models/circuit_board.obj", {233}},
    {&T::modelSugarPlant, "models/sugar_plant.obj", {116, 116, 214}},
    {&T::modelWoodLog, "models/wood_log.obj", {203, 220}},
    {&T::modelFenceDamaged, "models/fence_damaged.obj", {203}},
    {&T::modelStoneMine, "models/stone_mine.obj", {236, 228}},
    {&T::modelStone1, "models/stone1.obj", {218}},
    {&T::modelStone2, "models/stone2.obj", {218}},
    {&T::modelCatapult, "models/catapult.b3d", {236, 228, 220}},
    {&T::modelTreeBreathing, "models/tree_breathing.b3d", {226, 226}},
    {&T::modelFireBomb, "models/sphere.obj", {300}},
    {&T::modelDrill, "models/drill.b3d", {226, 112, 240, 241}},
    {&T::modelDrovenHouse, "models/house_droven.obj", {217}},
};
// A handle added to the table without a row here fails the build.
static_assert(sizeof(kRows) / sizeof(kRows[0]) * sizeof(std::shared_ptr<framework::Model>) == sizeof(grelk::ModelTable),
              "every model handle has a row");

// What a player saw while the table was missing (a grey storehouse, a
// tinted sapling, a white portal, white metal pieces and bomb gun) comes
// from layers left empty: each layer now wears its material, and a layer
// the table leaves empty keeps the mesh's own look.
TEST(GameModels, EachObjectWearsTheMaterialsOfItsLayers) {
  grelk::GameMaterials m;
  const grelk::ModelTable t = builtTable(m);
  for (const ModelRow& row : kRows) {
    const std::shared_ptr<framework::Model>& model = t.*row.handle;
    ASSERT_TRUE(model) << row.mesh;
    EXPECT_EQ(model->getMeshFileName(), row.mesh);
    for (int layer = 0; layer < 4; ++layer) {
      const std::uint32_t want = layer < static_cast<int>(row.kinds.size()) ? row.kinds[layer] : 0;
      const std::shared_ptr<framework::Material>& material = model->getMaterial(layer);
      if (want == 0) {
        EXPECT_FALSE(material) << row.mesh << " layer " << layer << " keeps the mesh's own look";
      } else {
        ASSERT_TRUE(material) << row.mesh << " layer " << layer;
        EXPECT_EQ(material->getKind(), want) << row.mesh << " layer " << layer;
      }
    }
  }
}

// Each handle is its own object (four share the sphere mesh with different
// looks), every mesh it names is one the game ships, and a second run
// replaces them.
TEST(GameModels, EveryHandleIsItsOwnModelOfAShippedMesh) {
  grelk::GameMaterials m;
  grelk::ModelTable t = builtTable(m);
  const std::vector<std::string>& shipped = grelk::assets::meshFiles();
  const std::set<std::string> known(shipped.begin(), shipped.end());
  std::set<const framework::Model*> distinct;
  for (const ModelRow& row : kRows) {
    distinct.insert((t.*row.handle).get());
    if (*row.mesh) {
      EXPECT_TRUE(known.count(row.mesh)) << row.mesh;
    }
  }
  EXPECT_EQ(distinct.size(), sizeof(kRows) / sizeof(kRows[0]));
  const auto before = t.modelPortal;
  grelk::createModels(m, t);
  EXPECT_NE(t.modelPortal, before);
  EXPECT_EQ(t.modelPortal->getMaterial(1), m.materialPortalBottomInactive);
}

}  // namespace
